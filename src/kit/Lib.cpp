// The kit's one run-time state: back end, stage, root clip, the frame loop and trace output.
#include "kit/Lib.hpp"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "kit/backend/Audio.hpp"
#include "kit/backend/Backend.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/display/Sprite.hpp"
#include "kit/display/Stage.hpp"

namespace kit {

namespace {

struct Runtime {
  std::unique_ptr<backend::Backend> backend;
  std::shared_ptr<display::Stage> stage;
  std::shared_ptr<display::Sprite> root;
  std::unique_ptr<display::BitmapData> screen;
  bool closed = false;
  std::function<void(const std::string&)> traceSink;

  std::mutex queueMutex;
  std::deque<std::function<void()>> queued;
};

// Never destroyed. Our own ends of the process (`System::exit`, and the SDL back end's handler of a lost
// display) use _Exit, but Xlib still calls exit() from inside its handlers: its default one of a protocol
// error, and of a lost display where the back end could not put its own in place. Static destructors
// there would tear the window down from inside Xlib, and leave the mixer's thread, still running, a
// destroyed queue to post to. The window and the sound device are let go when the frame loop ends.
Runtime& runtime() {
  static Runtime& r = *new Runtime;
  return r;
}

void collectFrameListeners(const std::shared_ptr<display::DisplayObject>& node,
                           std::vector<std::shared_ptr<display::DisplayObject>>& out) {
  if (node->hasEventListener(events::Event::ENTER_FRAME)) out.push_back(node);
  for (const auto& child : node->children()) collectFrameListeners(child, out);
}

// The kit has no window of its own: the shell installs one (kit_sdl's) before the frame loop starts.
backend::Backend& installedBackend() {
  Runtime& r = runtime();
  if (!r.backend) throw std::logic_error("kit: no back end installed (kit::Lib::useBackend)");
  return *r.backend;
}

void runQueuedWork() {
  Runtime& r = runtime();
  std::deque<std::function<void()>> work;
  {
    std::lock_guard lock(r.queueMutex);
    work.swap(r.queued);
  }
  for (auto& w : work) w();
}

}  // namespace

void Lib::setPackage(const std::string&, const std::string&, const std::string&, const std::string&) {
  // Nothing reads the package strings back on the desktop.
}

void Lib::create(const std::function<void()>& ready, int width, int height, double frameRate,
                 std::uint32_t color, int flags, const std::string& title, const std::string&,
                 const std::string&) {
  Runtime& r = runtime();
  r.closed = false;
  installedBackend().open({width, height, frameRate, color, flags, title});
  r.stage = std::make_shared<display::Stage>(width, height, color, frameRate);
  r.root = std::make_shared<display::Sprite>();
  r.stage->addChild(r.root);
  r.screen = std::make_unique<display::BitmapData>(width, height, false, 0xFF000000u | color);
  if (ready) ready();
  if (!r.backend->drivesLoop()) return;
  while (!r.closed) {
    step();
    if (!r.closed) r.backend->waitForNextFrame(r.stage->frameRate);
  }
  // The window has closed and the program is over: the sounds stop before the window goes.
  backend::useAudio(nullptr);
  r.backend.reset();
}

std::shared_ptr<display::Sprite> Lib::current() { return runtime().root; }
display::Stage* Lib::stage() { return runtime().stage.get(); }

std::int32_t Lib::getTimer() { return std::int32_t(backend().ticks()); }

void Lib::trace(std::string_view message, std::source_location where) {
  std::string file = where.file_name();
  if (auto slash = file.find_last_of("/\\"); slash != std::string::npos) file.erase(0, slash + 1);
  std::string line = file + ":" + std::to_string(where.line()) + ": " + std::string(message);
  Runtime& r = runtime();
  if (r.traceSink) {
    r.traceSink(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void Lib::setTraceSink(std::function<void(const std::string&)> sink) {
  runtime().traceSink = std::move(sink);
}

void Lib::runOnEventThread(std::function<void()> work) {
  Runtime& r = runtime();
  std::lock_guard lock(r.queueMutex);
  r.queued.push_back(std::move(work));
}

void Lib::useBackend(std::unique_ptr<backend::Backend> b) { runtime().backend = std::move(b); }

backend::Backend& Lib::backend() { return installedBackend(); }

std::string Lib::executablePath() { return backend().executablePath(); }

void Lib::step() {
  Runtime& r = runtime();
  if (!r.stage) throw std::logic_error("kit::Lib::step before create");
  r.backend->pollEvents(*r.stage);
  if (r.closed) return;
  runQueuedWork();

  std::vector<std::shared_ptr<display::DisplayObject>> listeners;
  collectFrameListeners(r.stage, listeners);
  for (const auto& l : listeners) {
    events::Event frame(events::Event::ENTER_FRAME);
    l->dispatchEvent(frame);
  }

  const int w = r.stage->stageWidth;
  const int h = r.stage->stageHeight;
  // A window wider or taller than a picture can be shows the part of the stage a picture holds.
  const int cappedW = std::clamp(w, 0, display::BitmapData::kMaxSide);
  const int cappedH = std::clamp(h, 0, display::BitmapData::kMaxSide);
  if (!r.screen || r.screen->width() != cappedW || r.screen->height() != cappedH)
    r.screen = std::make_unique<display::BitmapData>(w, h, false, 0xFF000000u | r.stage->color);
  if (w > 0 && h > 0) r.stage->composite(*r.screen);
  r.backend->present(*r.screen);
}

void Lib::requestClose() { runtime().closed = true; }
bool Lib::closed() { return runtime().closed; }

const display::BitmapData& Lib::screen() {
  Runtime& r = runtime();
  if (!r.screen) throw std::logic_error("kit::Lib::screen before create");
  return *r.screen;
}

void Lib::shutdown() {
  Runtime& r = runtime();
  r.stage.reset();
  r.root.reset();
  r.screen.reset();
  r.closed = false;
  std::lock_guard lock(r.queueMutex);
  r.queued.clear();
}

}  // namespace kit
