// The dialogue box of a story scene: speakers' faces and lines, the order they are shown in, and an end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gale2d::utils {
class Image;
}

namespace utils {

class Dialog {
 public:
  // Speaker index, then line index.
  using Step = std::array<std::int32_t, 2>;
  using Lines = std::shared_ptr<std::vector<std::string>>;
  using Steps = std::shared_ptr<std::vector<Step>>;

  Dialog() = default;
  virtual ~Dialog() = default;

  // Stores a speaker's lines (the list itself, not a copy) and face; the lists grow to reach `index`.
  virtual void put(std::int32_t index, std::shared_ptr<gale2d::utils::Image> face, Lines lines);
  // Shows the line of the current step.
  virtual void load();
  // Stores the list itself; the current position is kept.
  virtual void setSequence(Steps sequence);
  // A click: the next line with the click sound, or, on the end line, the end action and nothing else.
  virtual void nextText();
  // Copies the text of that line as the end line.
  virtual void setEnd(std::int32_t speaker, std::int32_t line);
  virtual void draw();

  static void _new();

  std::vector<Lines> dialogs;
  std::string current_text;
  Steps sequence = std::make_shared<std::vector<Step>>();
  std::int32_t sc = 0;
  std::string end_text;
  std::vector<std::shared_ptr<gale2d::utils::Image>> faces;
  std::function<void()> end;

 private:
  // The line of a step, or none when the step points outside the lists.
  const std::string* lineOf(std::int32_t speaker, std::int32_t line) const;
  const Step* step(std::int32_t at) const;
};

}  // namespace utils
