// Fuzzes the picture, font and sound loaders: every input is offered to each of them as a file.
// The input's first four bytes declare zero bytes that follow the rest on disk (see FuzzFolder.hpp), so
// a few dozen bytes can make a sound of megabytes.
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzFolder.hpp"
#include "kit/backend/sound/WavDecoder.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/text/Font.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Declared input = fuzz::readDeclaredZeros(data, size);
  const std::string file = fuzz::writeInput("asset", input.data, input.size, input.zeros);
  if (auto bitmap = kit::display::BitmapData::load(file)) {
    // Touch the decoded pixels, so a bitmap smaller than it claims to be is caught here.
    bitmap->getPixel32(bitmap->width() - 1, bitmap->height() - 1);
  }
  kit::text::Font::fromFile(file);
  if (auto pcm = kit::backend::decodeSoundAt(file)) {
    volatile std::int16_t last = pcm->samples.empty() ? 0 : pcm->samples.back();
    (void)last;
  }
  // A font keeps its file mapped after loading: the next input goes to a new file, never over this one.
  std::remove(file.c_str());
  return 0;
}
