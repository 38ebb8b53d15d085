// Font files through FreeType, handed to cairo as font faces, and the registry of faces by family name.
#include "kit/text/Font.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <cstddef>
#include <cstdlib>
#include <map>
#include <utility>

namespace kit::text {

// A face's share of memory: FreeType allocates everything for the face through its own library, whose
// allocator counts here and refuses what would pass the cap, so that no table or glyph the file claims is
// ever read whole past it.
struct FaceMemory {
  std::size_t cap = 0;
  std::size_t used = 0;
  // What the face would have held when FreeType was first refused; 0 while it never was.
  std::size_t refusedAt = 0;
  FT_MemoryRec_ allocator{};
};

namespace {

// Each block carries its size before it, so that it is counted off exactly when FreeType frees it.
constexpr std::size_t kHeader = alignof(std::max_align_t);

FaceMemory& budgetOf(FT_Memory memory) { return *static_cast<FaceMemory*>(memory->user); }

// Whether `more` bytes still fit; the first time they do not, records what the face asked for.
bool fits(FaceMemory& budget, std::size_t more) {
  if (more <= budget.cap - budget.used) return true;
  if (budget.refusedAt == 0) budget.refusedAt = budget.used + more;
  return false;
}

void* allocate(FT_Memory memory, long size) {
  FaceMemory& budget = budgetOf(memory);
  if (size <= 0) return nullptr;
  const std::size_t bytes = std::size_t(size) + kHeader;
  if (!fits(budget, bytes)) return nullptr;
  void* block = std::malloc(bytes);
  if (!block) return nullptr;
  *static_cast<std::size_t*>(block) = bytes;
  budget.used += bytes;
  return static_cast<char*>(block) + kHeader;
}

void release(FT_Memory memory, void* block) {
  if (!block) return;
  void* start = static_cast<char*>(block) - kHeader;
  budgetOf(memory).used -= *static_cast<std::size_t*>(start);
  std::free(start);
}

// FreeType keeps the old block when this answers none.
void* reallocate(FT_Memory memory, long, long size, void* block) {
  if (!block) return allocate(memory, size);
  FaceMemory& budget = budgetOf(memory);
  if (size <= 0) return nullptr;
  void* start = static_cast<char*>(block) - kHeader;
  const std::size_t had = *static_cast<std::size_t*>(start), bytes = std::size_t(size) + kHeader;
  if (bytes > had && !fits(budget, bytes - had)) return nullptr;
  void* moved = std::realloc(start, bytes);
  if (!moved) return nullptr;
  *static_cast<std::size_t*>(moved) = bytes;
  budget.used = budget.used - had + bytes;
  return static_cast<char*>(moved) + kHeader;
}

// Owns a FreeType face, the library it was made in and the file it reads from; cairo destroys it together
// with the cairo face that uses it. Each face has a library of its own, so that whatever FreeType
// allocates for it, while it is read or later as text is drawn, goes through its allocator.
struct FaceOwner {
  FaceOwner(utils::RegularFile from, std::shared_ptr<FaceMemory> budget)
      : memory(std::move(budget)), file(std::move(from)) {}
  FaceOwner(const FaceOwner&) = delete;
  FaceOwner& operator=(const FaceOwner&) = delete;

  std::shared_ptr<FaceMemory> memory;
  FT_Library library = nullptr;
  utils::RegularFile file;
  // FreeType reads the file through this, never by its name, and needs it until the face is done.
  FT_StreamRec stream{};
  FT_Face face = nullptr;
  ~FaceOwner() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_Library(library);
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

std::size_t Font::heldBytes() const { return memory_->cap; }

std::size_t Font::usedBytes() const { return memory_->used; }

std::weak_ptr<const void> Font::memory() const { return memory_; }

std::shared_ptr<Font> Font::fromFile(const std::string& path) { return fromFile(utils::RegularFile(path)); }

std::shared_ptr<Font> Font::fromFile(utils::RegularFile file, std::size_t maxBytes, std::size_t* asked) {
  if (!file.isOpen()) return nullptr;
  auto memory = std::make_shared<FaceMemory>();
  memory->cap = maxBytes;
  memory->allocator.user = memory.get();
  memory->allocator.alloc = allocate;
  memory->allocator.free = release;
  memory->allocator.realloc = reallocate;
  auto owner = std::make_unique<FaceOwner>(std::move(file), memory);
  // Refused for memory, whether or not FreeType went on without what it asked for.
  const auto refused = [&] {
    if (asked && memory->refusedAt != 0) *asked = memory->refusedAt;
    return nullptr;
  };
  if (FT_New_Library(&memory->allocator, &owner->library) != 0) {
    owner->library = nullptr;
    return refused();
  }
  FT_Add_Default_Modules(owner->library);
  FT_Set_Default_Properties(owner->library);
  owner->stream.size = static_cast<unsigned long>(owner->file.size());
  owner->stream.descriptor.pointer = &owner->file;
  owner->stream.read = readFace;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = &owner->stream;
  if (FT_Open_Face(owner->library, &args, 0, &owner->face) != 0) {
    owner->face = nullptr;
    return refused();
  }
  const FT_Face face = owner->face;
  // Readied for drawing as cairo will ready it: the hinting program's memory, which the file sizes, is
  // taken now, so that a face that could not draw a glyph within its share is refused here instead.
  // Whether the glyph loads does not matter, only the memory it takes.
  FT_Set_Char_Size(face, 0, FT_F26Dot6{12} * 64, 72, 72);
  FT_Load_Glyph(face, 0, FT_LOAD_DEFAULT);
  // FreeType goes on without a table it could not read whole; the face is not the one the file describes.
  if (memory->refusedAt != 0) return refused();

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
  font->memory_ = std::move(memory);
  registry()[font->fontName] = font;
  return font;
}

std::shared_ptr<Font> Font::byName(const std::string& fontName) {
  const auto found = registry().find(fontName);
  return found == registry().end() ? nullptr : found->second;
}

}  // namespace kit::text
