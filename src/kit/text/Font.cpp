// Font files through FreeType, handed to cairo as font faces, and the registry of faces by family name.
#include "kit/text/Font.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <utility>

namespace kit::text {

namespace {

struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using LibraryPtr = std::shared_ptr<FT_LibraryRec_>;

// One FreeType library for every face; each face keeps a share of it, so the library goes last even
// when cairo lets go of a face at exit.
LibraryPtr library() {
  static LibraryPtr shared = [] {
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) return LibraryPtr();
    return LibraryPtr(raw, LibraryDeleter());
  }();
  return shared;
}

// Owns a FreeType face and the file it reads from; cairo destroys it together with the cairo face that
// uses it.
struct FaceOwner {
  explicit FaceOwner(utils::RegularFile from) : file(std::move(from)) {}
  FaceOwner(const FaceOwner&) = delete;
  FaceOwner& operator=(const FaceOwner&) = delete;

  LibraryPtr library;
  utils::RegularFile file;
  // FreeType reads the file through this, never by its name, and needs it until the face is done.
  FT_StreamRec stream{};
  FT_Face face = nullptr;
  ~FaceOwner() {
    if (face) FT_Done_Face(face);
  }
};

// FreeType's read: `count` bytes at `offset`, or with no count a seek, which answers 0 when it may go there.
unsigned long readFace(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  auto& file = *static_cast<utils::RegularFile*>(stream->descriptor.pointer);
  if (count == 0) return offset <= stream->size ? 0 : 1;
  const long got = file.readAt(offset, buffer, count);
  return got < 0 ? 0 : static_cast<unsigned long>(got);
}

const cairo_user_data_key_t faceOwnerKey{};

std::map<std::string, std::shared_ptr<Font>>& registry() {
  static std::map<std::string, std::shared_ptr<Font>> fonts;
  return fonts;
}

}  // namespace

Font::Impl::~Impl() {
  if (face) cairo_font_face_destroy(face);
}

Font::~Font() = default;

std::shared_ptr<Font> Font::fromFile(const std::string& path) { return fromFile(utils::RegularFile(path)); }

std::shared_ptr<Font> Font::fromFile(utils::RegularFile file) {
  if (!file.isOpen()) return nullptr;
  auto owner = std::make_unique<FaceOwner>(std::move(file));
  owner->library = library();
  if (!owner->library) return nullptr;
  owner->stream.size = static_cast<unsigned long>(owner->file.size());
  owner->stream.descriptor.pointer = &owner->file;
  owner->stream.read = readFace;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = &owner->stream;
  if (FT_Open_Face(owner->library.get(), &args, 0, &owner->face) != 0) {
    owner->face = nullptr;
    return nullptr;
  }
  const FT_Face face = owner->face;

  auto impl = std::make_unique<Impl>();
  impl->face = cairo_ft_font_face_create_for_ft_face(face, 0);
  if (cairo_font_face_status(impl->face) != CAIRO_STATUS_SUCCESS) return nullptr;
  if (cairo_font_face_set_user_data(impl->face, &faceOwnerKey, owner.get(), [](void* p) {
        delete static_cast<FaceOwner*>(p);
      }) != CAIRO_STATUS_SUCCESS)
    return nullptr;
  static_cast<void>(owner.release());  // cairo owns it now

  std::shared_ptr<Font> font(new Font());
  font->fontName = face->family_name ? face->family_name : "";
  font->impl_ = std::move(impl);
  registry()[font->fontName] = font;
  return font;
}

std::shared_ptr<Font> Font::byName(const std::string& fontName) {
  const auto found = registry().find(fontName);
  return found == registry().end() ? nullptr : found->second;
}

}  // namespace kit::text
