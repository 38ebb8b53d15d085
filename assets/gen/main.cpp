// korvel_assetgen: writes every picture, sound, the font and the manifest of the game into one folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "art.hpp"
#include "manifest.hpp"
#include "sound.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultLicence = "/usr/share/doc/fonts-dejavu-core/copyright";

// Writes only when the content differs, so an unchanged asset keeps its file time and build tools stay calm.
bool writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == bytes) return true;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

bool readFile(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return true;
}

int usage() {
  std::cerr << "usage: korvel_assetgen OUTPUT_DIR [--font FILE.ttf] [--font-licence FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  fs::path outDir = argv[1];
  std::string fontPath = kDefaultFont, licencePath = kDefaultLicence;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--font" && i + 1 < argc)
      fontPath = argv[++i];
    else if (a == "--font-licence" && i + 1 < argc)
      licencePath = argv[++i];
    else
      return usage();
  }

  std::vector<ag::AssetRecord> records;
  for (const ag::Picture& pic : ag::allPictures()) {
    fs::path target = outDir / pic.path;
    fs::create_directories(target.parent_path());
    // The PNG goes through a temporary file so an unchanged picture is not rewritten.
    fs::path tmp = target;
    tmp += ".tmp";
    ag::Canvas canvas = pic.make();
    // Full-screen scenes mix glows and light over many colours; keep their palettes tight.
    if (canvas.width() == ag::kScreenW && canvas.height() == ag::kScreenH) canvas.limitPalette(48);
    if (!canvas.savePng(tmp.string())) {
      std::cerr << "korvel_assetgen: cannot write " << target << "\n";
      return 1;
    }
    std::string bytes;
    readFile(tmp, bytes);
    fs::remove(tmp);
    if (!writeFile(target, bytes)) {
      std::cerr << "korvel_assetgen: cannot write " << target << "\n";
      return 1;
    }
    records.push_back({pic.path, pic.path, "IMAGE"});
  }

  std::string font, licence;
  if (!readFile(fontPath, font) || font.empty()) {
    std::cerr << "korvel_assetgen: cannot read the font " << fontPath << " (package fonts-dejavu-core)\n";
    return 1;
  }
  if (!readFile(licencePath, licence) || licence.empty()) {
    std::cerr << "korvel_assetgen: cannot read the font licence " << licencePath << "\n";
    return 1;
  }
  if (!writeFile(outDir / "img/font.ttf", font) || !writeFile(outDir / "img/font-licence.txt", licence)) {
    std::cerr << "korvel_assetgen: cannot write the font\n";
    return 1;
  }
  records.push_back({"img/font.ttf", "img/font.ttf", "FONT"});

  auto wav = [](const ag::Pcm& pcm) {
    auto bytes = ag::encodeWav(pcm);
    return std::string(bytes.begin(), bytes.end());
  };
  if (!writeFile(outDir / "sound/dialog.wav", wav(ag::makeDialogClick())) ||
      !writeFile(outDir / "sound/theme.wav", wav(ag::makeTheme()))) {
    std::cerr << "korvel_assetgen: cannot write the sounds\n";
    return 1;
  }
  records.push_back({"dialog", "sound/dialog.wav", "SOUND"});
  // MUSIC makes the kit stream the theme instead of decoding it whole.
  records.push_back({"soundTheme", "sound/theme.wav", "MUSIC"});

  if (!writeFile(outDir / "manifest", ag::serialiseManifest(records))) {
    std::cerr << "korvel_assetgen: cannot write the manifest\n";
    return 1;
  }
  return 0;
}
