#pragma once
// Putting a control's bitmap on the back buffer without GDI+'s general image
// path: placed on whole pixels and unscaled (almost every control), it is a
// premultiplied "source over" per pixel, which costs a small fraction of
// what GDI+ spends on sampling, interpolating and clipping the same pixels.
#include <windows.h>

#include <cstdint>
#include <span>

#include "ui/framework/dib_surface.h"
#include "ui/framework/gdiplus_handles.h"

// `source` (premultiplied ARGB) over `target`, `alpha` (0–255) applied to
// the whole source; results are held to 255 per channel.
std::uint32_t BlendPixel(std::uint32_t target, std::uint32_t source, int alpha);
// BlendPixel over `count` pixels in a row, four at a time in builds for
// processors with SSE2 (the x64 build; the x86 one targets processors
// without it); the results are those of BlendPixel.
void BlendRow(std::uint32_t* target, const std::uint32_t* source, int count, int alpha);

// Blends `bitmap`, its top-left pixel at (x, y), over `target` wherever a
// pixel lies inside `bounds` and inside one of `clips`, at `alpha`. False
// (and nothing drawn) when GDI+ cannot lend the bitmap's pixels.
bool BlendBitmap(DibSurface& target, Gdiplus::GpBitmap* bitmap, int x, int y, const RECT& bounds,
                 std::span<const RECT> clips, int alpha);
