// Dialogue box: advancing through the steps, the end action, and painting face and line.
#include "utils/Dialog.hpp"

#include "gale2d/utils/Image.hpp"
#include "utils/Graphics.hpp"
#include "utils/SoundManager.hpp"

namespace utils {

void Dialog::_new() {}

void Dialog::put(std::int32_t index, std::shared_ptr<gale2d::utils::Image> face, Lines lines) {
  // A negative index is ignored. Both lists grow to reach the index, and the gaps are filled with
  // null entries.
  if (index < 0) return;
  const std::size_t at = std::size_t(index);
  if (dialogs.size() <= at) dialogs.resize(at + 1);
  dialogs[at] = std::move(lines);
  if (faces.size() <= at) faces.resize(at + 1);
  faces[at] = std::move(face);
}

// Returns null for a speaker out of range, a gap left by `put`, or a line index past the speaker's
// list.
const std::string* Dialog::lineOf(std::int32_t speaker, std::int32_t line) const {
  if (speaker < 0 || std::size_t(speaker) >= dialogs.size()) return nullptr;
  const auto& lines = dialogs[std::size_t(speaker)];
  if (!lines || line < 0 || std::size_t(line) >= lines->size()) return nullptr;
  return &(*lines)[std::size_t(line)];
}

const Dialog::Step* Dialog::step(std::int32_t at) const {
  if (!sequence || at < 0 || std::size_t(at) >= sequence->size()) return nullptr;
  return &(*sequence)[std::size_t(at)];
}

void Dialog::load() {
  // When the current step or its line cannot be found, `current_text` keeps its previous text.
  if (const Step* s = step(sc)) {
    if (const std::string* text = lineOf((*s)[0], (*s)[1])) current_text = *text;
  }
}

void Dialog::setSequence(Steps steps) { sequence = std::move(steps); }

void Dialog::nextText() {
  // The check compares text, not position, so any earlier line with the same words as the end line
  // also ends the dialogue.
  if (current_text == end_text) {
    if (end) end();
    return;
  }
  // A sequence that runs out before its end line stays on its last step.
  if (!step(sc + 1)) return;
  // `sc` only advances onto a step that exists, so it stays inside the sequence.
  ++sc;
  load();
  SoundManager::play("dialog");
}

void Dialog::setEnd(std::int32_t speaker, std::int32_t line) {
  // A line that cannot be found leaves the previous end line in place.
  if (const std::string* text = lineOf(speaker, line)) end_text = *text;
}

void Dialog::draw() {
  if (const Step* s = step(sc)) {
    const auto speaker = (*s)[0];
    // The face is drawn at fixed screen pixels, and only when the speaker has a slot. The text
    // below is drawn even when there is no step.
    if (speaker >= 0 && std::size_t(speaker) < faces.size())
      Graphics::draw(faces[std::size_t(speaker)], 12, 360);
  }
  Graphics::text(current_text, 144, 356);
}

}  // namespace utils
