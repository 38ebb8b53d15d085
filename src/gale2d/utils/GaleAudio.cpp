// The audio module's operations over its list of sources.
#include "gale2d/utils/GaleAudio.hpp"

#include <algorithm>

namespace gale2d::utils {

void GaleAudio::play(const std::shared_ptr<Source>& source) {
  // A null source does nothing here. pause, resume and stop instead act on every registered
  // source.
  if (source) source->play();
}

void GaleAudio::pause(const std::shared_ptr<Source>& source) {
  if (source) {
    source->pause();
    return;
  }
  for (const auto& s : _sources) s->pause();
}

void GaleAudio::resume(const std::shared_ptr<Source>& source) {
  if (source) {
    source->resume();
    return;
  }
  for (const auto& s : _sources) s->resume();
}

void GaleAudio::stop(const std::shared_ptr<Source>& source) {
  if (source) {
    source->stop();
    return;
  }
  for (const auto& s : _sources) s->stop();
}

std::int32_t GaleAudio::getSourceCount() const {
  // Only sources whose state is exactly the string "playing" are counted.
  return std::int32_t(
      std::count_if(_sources.begin(), _sources.end(), [](const auto& s) { return s->_state == "playing"; }));
}

std::shared_ptr<Source> GaleAudio::newSource(const std::any& path, const std::string& type) {
  // Whether the new source is added to _sources depends on Source::create. Nothing here adds it.
  return Source::create(path, type);
}

}  // namespace gale2d::utils
