/*
 * Blends a control's premultiplied 32-bit bitmap onto a DIB back buffer by direct pixel
 * arithmetic. BlendBitmap crops the bitmap to the bounds, the surface and each clip, then borrows
 * its pixels from GDI+. It hands each row to BlendRow, which works four pixels at a time with SSE2
 * where built and finishes with BlendPixel. The packed helpers Scale and AddHeld use the same
 * divide-by-255 rounding and holding at 255 as the vector path.
 */
#include "ui/framework/pixel_blend.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ui/framework/image_drawing.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Every channel times factor / 255, rounded, two channels per step.
std::uint32_t Scale(std::uint32_t pixel, std::uint32_t factor) {
  // Red and blue sit in separate 16-bit lanes, and each product plus 128 (at most 65153) stays in
  // its lane. Adding the high byte and shifting by 8 divides by 255 with rounding. Example:
  // channel 255 with factor 128 gives 32768, plus 128 is 32896, and shifting gives 128.
  std::uint32_t rb = (pixel & 0x00FF00FF) * factor + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  std::uint32_t ag = ((pixel >> 8) & 0x00FF00FF) * factor + 0x00800080;
  // The alpha and green results already sit in the high byte of each lane, so masking keeps them
  // in place without a shift.
  ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
  return rb | ag;
}

// Channel-wise sum held to 255: a source that is not truly premultiplied
// must not carry into the next channel.
std::uint32_t AddHeld(std::uint32_t a, std::uint32_t b) {
  std::uint32_t rb = (a & 0x00FF00FF) + (b & 0x00FF00FF);
  // A lane whose sum passed 255 has bit 8 set, and 0x100 minus that bit is 0xFF; ORing it in makes
  // the low byte 255. A lane without a carry gets only bit 8, which the mask removes. Example: 200
  // + 100 = 0x12C becomes 0xFF.
  rb |= 0x01000100 - ((rb >> 8) & 0x00010001);
  std::uint32_t ag = ((a >> 8) & 0x00FF00FF) + ((b >> 8) & 0x00FF00FF);
  ag |= 0x01000100 - ((ag >> 8) & 0x00010001);
  return (rb & 0x00FF00FF) | ((ag & 0x00FF00FF) << 8);
}

#if defined(__SSE2__)
// Scale on 16-bit channels: every lane times its factor / 255, rounded.
__m128i ScaleLanes(__m128i channels, __m128i factors) {
  // mullo keeps the low 16 bits, which is enough for 255*255+128, and the logical shifts treat the
  // lanes as unsigned.
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(channels, factors), _mm_set1_epi16(0x80));
  t = _mm_add_epi16(t, _mm_srli_epi16(t, 8));
  return _mm_srli_epi16(t, 8);
}

// Each pixel's alpha in all four of its lanes.
__m128i AlphaLanes(__m128i channels) {
  // Shuffle mask 0xFF copies the fourth 16-bit lane of each pixel into all four; that lane is
  // alpha in the memory order of a 32-bit ARGB pixel.
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, 0xFF), 0xFF);
}

// Four pixels at a time, the same arithmetic as BlendPixel: the source
// scaled by alpha, the target by what the source leaves, the two added and
// held to 255 per channel.
int BlendFour(std::uint32_t* target, const std::uint32_t* source, int count, int alpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi16(255);
  const __m128i factor = _mm_set1_epi16(static_cast<short>(alpha));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    // Nothing to add: the target stays.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
    auto* out = reinterpret_cast<__m128i*>(target + i);
    __m128i low = _mm_unpacklo_epi8(s, zero), high = _mm_unpackhi_epi8(s, zero);
    if (alpha < 255) {
      low = ScaleLanes(low, factor);
      high = ScaleLanes(high, factor);
    }
    const __m128i d = _mm_loadu_si128(out);
    const __m128i keptLow =
        ScaleLanes(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(opaque, AlphaLanes(low)));
    const __m128i keptHigh =
        ScaleLanes(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(opaque, AlphaLanes(high)));
    // Every result fits in a byte, so the unsigned packs lose nothing, and the saturating add
    // holds each channel at 255 as AddHeld does.
    _mm_storeu_si128(
        out, _mm_adds_epu8(_mm_packus_epi16(low, high), _mm_packus_epi16(keptLow, keptHigh)));
  }
  // The count returned is a multiple of four, and BlendRow blends the remaining pixels one at a
  // time.
  return i;
}
#endif

RECT Overlap(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

std::uint32_t BlendPixel(std::uint32_t target, std::uint32_t source, int alpha) {
  // The whole-source alpha is applied first, so the source's own alpha then includes it. A result
  // with alpha 255 replaces the target, and an all-zero source leaves it unchanged.
  if (alpha < 255) source = Scale(source, static_cast<std::uint32_t>(std::max(alpha, 0)));
  const std::uint32_t sourceAlpha = source >> 24;
  if (sourceAlpha == 255) return source;
  if (source == 0) return target;
  return AddHeld(source, Scale(target, 255 - sourceAlpha));
}

void BlendRow(std::uint32_t* target, const std::uint32_t* source, int count, int alpha) {
  // Clamped once here, so the vector path and BlendPixel get the same factor.
  alpha = std::clamp(alpha, 0, 255);
  int done = 0;
#if defined(__SSE2__)
  done = BlendFour(target, source, count, alpha);
#endif
  for (int i = done; i < count; ++i) target[i] = BlendPixel(target[i], source[i], alpha);
}

bool BlendBitmap(DibSurface& target, GpBitmap* bitmap, int x, int y, const RECT& bounds,
                 std::span<const RECT> clips, int alpha) {
  if (!target.Valid() || !bitmap) return false;
  alpha = std::clamp(alpha, 0, 255);
  const int width = ImageWidth(bitmap), height = ImageHeight(bitmap);
  // The area drawn is the bitmap's placed rectangle cut to `bounds` and to the surface. Example: a
  // 100x50 bitmap at (10, 20) with bounds {0, 0, 60, 60} on an 800x600 surface gives {10, 20, 60,
  // 60}, locked as (0, 0, 50, 40) in bitmap pixels.
  RECT visible = Overlap(bounds, RECT{x, y, x + width, y + height});
  visible = Overlap(visible, RECT{0, 0, target.Width(), target.Height()});
  // Nothing to draw counts as success, and no pixels are locked.
  if (IsEmpty(visible) || alpha == 0) return true;
  const Rect lend(visible.left - x, visible.top - y, visible.right - visible.left,
                  visible.bottom - visible.top);
  BitmapData data{};
  // Only the visible part is locked, as premultiplied ARGB, so row 0 of the data is row
  // visible.top on the surface.
  if (GdipBitmapLockBits(bitmap, &lend, ImageLockModeRead, PixelFormat32bppPARGB, &data) != Ok)
    return false;
  // The surface is synchronised before its bits are written directly.
  target.Sync();
  std::uint32_t* const pixels = target.Bits();
  for (const RECT& clip : clips) {
    const RECT part = Overlap(visible, clip);
    if (IsEmpty(part)) continue;
    for (LONG row = part.top; row < part.bottom; ++row) {
      // Continuing the example, clip {30, 0, 200, 30} gives part {30, 20, 60, 30}, and surface row
      // 25 reads source row 5 from column 20.
      const auto* source =
          reinterpret_cast<const std::uint32_t*>(static_cast<const BYTE*>(data.Scan0) +
                                                 (row - visible.top) * data.Stride) +
          (part.left - visible.left);
      // The surface stride is used as a count of 32-bit pixels, since it offsets a uint32_t
      // pointer.
      BlendRow(pixels + static_cast<std::size_t>(row) * target.Stride() + part.left, source,
               part.right - part.left, alpha);
    }
  }
  GdipBitmapUnlockBits(bitmap, &data);
  return true;
}
