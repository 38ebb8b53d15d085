// The row loops behind every painter, and the choice among them of the widest the processor runs.
#include "kit/display/PixelRows.hpp"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Eight pixels at once where the processor has AVX2, chosen when the program runs.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KIT_PAINT_AVX2 1
#include <immintrin.h>
#endif

namespace kit::display::paint {

namespace {

// Premultiplied source-over of `s` onto `d`, two channels per multiply, rounded and saturated exactly as
// cairo does it; an opaque source pixel (nothing of the destination kept) and a clear one (all of it kept)
// come out exact. The loops below do four pixels at a time where the processor offers it.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t keep = 255 - (s >> 24);
  std::uint32_t rb = (d & 0x00FF00FFu) * keep + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  rb += s & 0x00FF00FFu;
  rb |= 0x01000100u - ((rb >> 8) & 0x00FF00FFu);  // a carry out of a channel saturates it
  std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) * keep + 0x00800080u;
  ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  ag += (s >> 8) & 0x00FF00FFu;
  ag |= 0x01000100u - ((ag >> 8) & 0x00FF00FFu);
  return (rb & 0x00FF00FFu) | (ag & 0x00FF00FFu) << 8;
}

}  // namespace

#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("vect-cost-model=dynamic")))
#endif
RowKind
kindOf(const std::uint32_t* __restrict row, int count) {
  std::uint32_t all = 0xFFFFFFFFu, any = 0;
  for (int i = 0; i < count; ++i) {
    all &= row[i];
    any |= row[i];
  }
  if ((all >> 24) == 255) return RowKind::OPAQUE;
  return any == 0 ? RowKind::CLEAR : RowKind::MIXED;
}

namespace {

// Copies `count` pixels and tells whether all of them were opaque: one pass over both rows where a
// look first and a copy after would be two.
template <Path widest>
bool copyIfOpaque(std::uint32_t* __restrict out, const std::uint32_t* __restrict in, int count) {
  int i = 0;
  std::uint32_t all = 0xFFFFFFFFu;
#if defined(__SSE2__)
  __m128i all4 = _mm_set1_epi32(-1);
  for (; widest >= Path::SSE2 && i + 8 <= count; i += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), b);
    all4 = _mm_and_si128(all4, _mm_and_si128(a, b));
  }
  alignas(16) std::uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), all4);
  all = lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
  for (; i < count; ++i) {
    out[i] = in[i];
    all &= in[i];
  }
  return (all >> 24) == 255;
}

}  // namespace

#if defined(__SSE2__)
namespace {

// Each 16-bit lane times its `keep`, divided by 255 and rounded as over() does it.
inline __m128i keepOf(__m128i channels, __m128i keep) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(channels, keep), _mm_set1_epi16(0x80));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(257));  // (t + (t >> 8)) >> 8, for every 16-bit t
}

// over() of four pixels; `keepLow` and `keepHigh` hold 255 minus the source alpha of the first two and
// the last two pixels, in each of their channels' lanes. The saturating add is over()'s saturation.
inline __m128i over4(__m128i s, __m128i d, __m128i keepLow, __m128i keepHigh) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i kept = _mm_packus_epi16(keepOf(_mm_unpacklo_epi8(d, zero), keepLow),
                                        keepOf(_mm_unpackhi_epi8(d, zero), keepHigh));
  return _mm_adds_epu8(kept, s);
}

inline __m128i over4(__m128i s, __m128i d) {
  __m128i alpha = _mm_srli_epi32(s, 24);
  alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
  const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  return over4(s, d, _mm_unpacklo_epi32(keep, keep), _mm_unpackhi_epi32(keep, keep));
}

}  // namespace
#endif

#if KIT_PAINT_AVX2
namespace {

// The same arithmetic as over4, in the two 128-bit halves of a 256-bit register.
__attribute__((target("avx2"))) inline __m256i keepOf8(__m256i channels, __m256i keep) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(channels, keep), _mm256_set1_epi16(0x80));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) inline __m256i over8(__m256i s, __m256i d, __m256i keepLow,
                                                     __m256i keepHigh) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i kept = _mm256_packus_epi16(keepOf8(_mm256_unpacklo_epi8(d, zero), keepLow),
                                           keepOf8(_mm256_unpackhi_epi8(d, zero), keepHigh));
  return _mm256_adds_epu8(kept, s);
}

// Each returns how many pixels it blended, a multiple of eight.
__attribute__((target("avx2"))) int blendRowAvx2(std::uint32_t* out, const std::uint32_t* source, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    __m256i* at = reinterpret_cast<__m256i*>(out + i);
    __m256i alpha = _mm256_srli_epi32(s, 24);
    alpha = _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16));
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    _mm256_storeu_si256(at, over8(s, _mm256_loadu_si256(at), _mm256_unpacklo_epi32(keep, keep),
                                  _mm256_unpackhi_epi32(keep, keep)));
  }
  return i;
}

__attribute__((target("avx2"))) int blendColourRowAvx2(std::uint32_t* out, std::uint32_t colour, int count) {
  const __m256i s = _mm256_set1_epi32(int(colour));
  const __m256i keep = _mm256_set1_epi16(short(255 - (colour >> 24)));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256i* at = reinterpret_cast<__m256i*>(out + i);
    _mm256_storeu_si256(at, over8(s, _mm256_loadu_si256(at), keep, keep));
  }
  return i;
}

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace
#endif

namespace {

// Each routine up to the widest path it may take; the processor may still lack AVX2.
template <Path widest>
void blendRowUpTo(std::uint32_t* __restrict out, const std::uint32_t* __restrict source, int count) {
  int i = 0;
#if KIT_PAINT_AVX2
  if (widest == Path::AVX2 && count >= 8 && hasAvx2()) i = blendRowAvx2(out, source, count);
#endif
#if defined(__SSE2__)
  for (; widest >= Path::SSE2 && i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    __m128i* at = reinterpret_cast<__m128i*>(out + i);
    _mm_storeu_si128(at, over4(s, _mm_loadu_si128(at)));
  }
#endif
  for (; i < count; ++i) out[i] = over(source[i], out[i]);
}

template <Path widest>
void blendColourRowUpTo(std::uint32_t* __restrict out, std::uint32_t colour, int count) {
  if (colour == 0) return;
  if ((colour >> 24) == 255) return fillRow(out, count, colour);
  int i = 0;
#if KIT_PAINT_AVX2
  if (widest == Path::AVX2 && count >= 8 && hasAvx2()) i = blendColourRowAvx2(out, colour, count);
#endif
#if defined(__SSE2__)
  const __m128i s = _mm_set1_epi32(int(colour));
  const __m128i keep = _mm_set1_epi16(short(255 - (colour >> 24)));
  for (; widest >= Path::SSE2 && i + 4 <= count; i += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(out + i);
    _mm_storeu_si128(at, over4(s, _mm_loadu_si128(at), keep, keep));
  }
#endif
  for (; i < count; ++i) out[i] = over(colour, out[i]);
}

}  // namespace

void fillRow(std::uint32_t* out, int count, std::uint32_t value) {
  if (count <= 0) return;
  if (value == (value & 255) * 0x01010101u) {
    std::memset(out, int(value & 255), std::size_t(count) * 4);
    return;
  }
  // Doubling copies hand the work to the C library's widest stores.
  const int first = std::min(count, 16);
  for (int i = 0; i < first; ++i) out[i] = value;
  for (int done = first; done < count;) {
    const int n = std::min(done, count - done);
    std::memcpy(out + done, out, std::size_t(n) * 4);
    done += n;
  }
}

namespace {

template <Path widest>
void paintRowUpTo(std::uint32_t* out, const std::uint32_t* source, int count) {
  switch (kindOf(source, count)) {
    case RowKind::OPAQUE:
      std::memcpy(out, source, std::size_t(count) * 4);
      break;
    case RowKind::MIXED:
      blendRowUpTo<widest>(out, source, count);
      break;
    case RowKind::CLEAR:
      break;
  }
}

template <Path widest>
void paintRowOntoUpTo(std::uint32_t* out, const std::uint32_t* source, int count, std::uint32_t backdrop) {
  // Copied first, as the rows of a canvas nearly always are opaque; the copy notes whether that was right.
  if (copyIfOpaque<widest>(out, source, count)) return;
  fillRow(out, count, backdrop);
  blendRowUpTo<widest>(out, source, count);
}

template <Path widest>
constexpr Rows kRowsUpTo{blendRowUpTo<widest>, blendColourRowUpTo<widest>, paintRowUpTo<widest>,
                         paintRowOntoUpTo<widest>};

}  // namespace

void blendRow(std::uint32_t* out, const std::uint32_t* source, int count) {
  blendRowUpTo<Path::AVX2>(out, source, count);
}

void blendColourRow(std::uint32_t* out, std::uint32_t colour, int count) {
  blendColourRowUpTo<Path::AVX2>(out, colour, count);
}

void paintRow(std::uint32_t* out, const std::uint32_t* source, int count) {
  paintRowUpTo<Path::AVX2>(out, source, count);
}

void paintRowOnto(std::uint32_t* out, const std::uint32_t* source, int count, std::uint32_t backdrop) {
  paintRowOntoUpTo<Path::AVX2>(out, source, count, backdrop);
}

const Rows* rowsOn(Path path) {
  switch (path) {
    case Path::PLAIN:
      return &kRowsUpTo<Path::PLAIN>;
    case Path::SSE2:
#if defined(__SSE2__)
      return &kRowsUpTo<Path::SSE2>;
#else
      return nullptr;
#endif
    case Path::AVX2:
#if KIT_PAINT_AVX2
      if (hasAvx2()) return &kRowsUpTo<Path::AVX2>;
#endif
      return nullptr;
  }
  return nullptr;
}

}  // namespace kit::display::paint
