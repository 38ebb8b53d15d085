// Whole-file reads and UTF-8 text out of byte arrays.
#include <gtest/gtest.h>

#include <stdexcept>

#include "kit/utils/ByteArray.hpp"
#include "support/PipeGuard.hpp"
#include "support/TempFolder.hpp"

namespace {

using kit::utils::ByteArray;

TEST(ByteArray, ReadsTheWholeFileExactlyFromPositionZero) {
  testkit::TempFolder folder;
  // A zero byte, a UTF-8 letter and a byte that is no UTF-8 at all must all come through unchanged.
  const std::string content("ab\0c\xD0\x9A\xFF", 7);
  // Reading the whole length must return the same seven bytes and leave position at the end.
  const auto bytes = ByteArray::readFile(folder.write("data.bin", content));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes->position, 0u);
  EXPECT_EQ(bytes->length(), content.size());
  EXPECT_EQ(bytes->readUTFBytes(bytes->length()), content);
  EXPECT_EQ(bytes->position, content.size());
}

TEST(ByteArray, ReadsAFileLargerThanOneBufferAndAnEmptyOne) {
  testkit::TempFolder folder;
  // 200000 bytes, so the read has to go past one buffer; an empty file still gives an array, not
  // null.
  const std::string big(200'000, 'x');
  const auto large = ByteArray::readFile(folder.write("big", big));
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->length(), big.size());
  const auto empty = ByteArray::readFile(folder.write("empty", ""));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->length(), 0u);
}

TEST(ByteArray, AnswersNoneForWhatIsNoReadableFile) {
  testkit::TempFolder folder;
  EXPECT_EQ(ByteArray::readFile(folder.path("missing")), nullptr);
  EXPECT_EQ(ByteArray::readFile(folder.root().string()), nullptr) << "a folder is no file";
  EXPECT_EQ(ByteArray::readFile(""), nullptr);
  folder.write("short", "x");
  // The suffix is built with length 6 so the NUL stays in the path; a read that stopped at the NUL
  // would open "short" instead.
  EXPECT_EQ(ByteArray::readFile(folder.path("short") + std::string("\0.long", 6)), nullptr)
      << "a name with a NUL is not the shorter name before it";
}

TEST(ByteArray, AnswersNoneForAPipeOrADeviceWithoutWaitingOnItOrReadingForever) {
  testkit::TempFolder folder;
  testkit::PipeGuard pipe({folder.path("pipe")});
  // A pipe with no writer has to be refused instead of waited on.
  EXPECT_EQ(ByteArray::readFile(folder.path("pipe")), nullptr);
  EXPECT_FALSE(pipe.hadToRelease()) << "the read waited for someone to write the pipe";
  // Devices are refused as well: /dev/zero never ends and /dev/null is no regular file.
  EXPECT_EQ(ByteArray::readFile("/dev/zero"), nullptr);
  EXPECT_EQ(ByteArray::readFile("/dev/null"), nullptr);
}

TEST(ByteArray, AnswersNoneForAFileLongerThanTheLengthAllowed) {
  testkit::TempFolder folder;
  const std::string ten = folder.write("ten", "0123456789");
  // The limit is inclusive: ten bytes pass at 10 and fail at 9, and an empty file passes even a
  // limit of 0.
  const auto whole = ByteArray::readFile(ten, 10);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->length(), 10u);
  EXPECT_EQ(ByteArray::readFile(ten, 9), nullptr);
  EXPECT_EQ(ByteArray::readFile(folder.write("empty", ""), 0)->length(), 0u);
}

TEST(ByteArray, ReadsTextFromThePositionOnAndRefusesToReadPastTheEnd) {
  ByteArray bytes(std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'});
  // From position 1, three bytes give "ell" and move position to 4; two more would need bytes 4
  // and 5 of five, so that call throws and position stays 4.
  bytes.position = 1;
  EXPECT_EQ(bytes.readUTFBytes(3), "ell");
  EXPECT_EQ(bytes.position, 4u);
  EXPECT_THROW(bytes.readUTFBytes(2), std::out_of_range);
  EXPECT_EQ(bytes.position, 4u);
  EXPECT_EQ(bytes.readUTFBytes(1), "o");
  EXPECT_EQ(bytes.readUTFBytes(0), "");
  // Past the end even a zero-length read throws, while at the end it returned an empty string.
  bytes.position = 9;
  EXPECT_THROW(bytes.readUTFBytes(0), std::out_of_range);
}

}  // namespace
