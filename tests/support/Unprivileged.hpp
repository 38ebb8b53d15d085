// Runs test code as a user whom file permissions bind, also when the tests run as the superuser (as CI does).
#pragma once

#include <filesystem>
#include <functional>

namespace testkit {

// Runs `body` on a thread of its own whose file accesses the system checks as those of an unprivileged
// user's own files: as the superuser, everything under `folder` is first handed to the user nobody and
// the thread takes nobody's file rights, which no other thread shares; as anyone else, `body` runs as is.
// A thread that cannot give up the rights fails the test.
void asUnprivilegedOwnerOf(const std::filesystem::path& folder, const std::function<void()>& body);

}  // namespace testkit
