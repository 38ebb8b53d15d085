// The game's window: its size, kept within the largest served, and the three ways a frame reaches it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "kit/backend/Backend.hpp"
#include "kit/backend/sdl/WindowLimits.hpp"
#include "kit/backend/sdl/XImageSender.hpp"

namespace kit::display {
class BitmapData;
class Stage;
}  // namespace kit::display

namespace kit::backend {

class SdlWindow {
 public:
  // Opens the window `request` asks for, on SDL's video system already started; throws with the reason
  // when it cannot open or nothing can draw into it.
  explicit SdlWindow(const WindowRequest& request);
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  // Shows `frame` at the window's top left, sending only what changed since the frame last shown.
  void present(const display::BitmapData& frame);
  // Presenting waits for the display's refresh.
  bool vsync() const { return vsync_; }
  void setFullScreen(bool on, display::Stage& stage);
  // Follows what happened to the window: a new size goes to the stage, focus too.
  void event(const SDL_WindowEvent& w, display::Stage& stage);

 private:
  struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };
  struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };

  void startPresenting(bool vsync);
  bool mustResendWhole(const SDL_Surface* screen, int windowW, int windowH, const display::BitmapData& frame);
  void noteShown(const SDL_Surface* screen, int windowW, int windowH, const display::BitmapData& frame);
  std::uint32_t* lastSent(int width, int height);
  void presentToWindow(const display::BitmapData& frame);
  void presentThroughRenderer(const display::BitmapData& frame);
  bool windowCapped();
  std::pair<int, int> cappedSize(int width, int height);

  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  // Rows for a window SDL gives no memory for, where no renderer is needed.
  std::unique_ptr<XImageSender> xImages_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
  int textureW_ = 0;
  int textureH_ = 0;
  int maxTextureW_ = kMaxWindowWidth;
  int maxTextureH_ = kMaxWindowHeight;
  int windowedW_ = 0;
  int windowedH_ = 0;
  // The size the stage was last told of.
  std::pair<int, int> stageSize_;
  // What the window shows: the frame last written there, into which memory (none but SDL's window memory
  // counts), of which size.
  const SDL_Surface* shown_ = nullptr;
  int shownW_ = 0;
  int shownH_ = 0;
  int frameW_ = 0;
  int frameH_ = 0;
  std::uint64_t sentVersion_ = 0;
  // The frame last sent, where the window does not hold it in the frame's own layout.
  std::vector<std::uint32_t> lastSent_;
  // The window has lost its picture and is sent the next frame whole.
  bool resend_ = false;
  bool vsync_ = false;
};

}  // namespace kit::backend
