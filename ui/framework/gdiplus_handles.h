/*
 * Each GDI+ object type gets a unique_ptr alias whose deleter is the flat-API call that frees that
 * type. The call is bound as a template argument, so a holder is as small as a raw pointer and
 * stores no state. GdiplusBitmap uses the image disposer, because a GpBitmap pointer converts to
 * the GpImage pointer that GdipDisposeImage takes.
 */
#pragma once
// Owners for the GDI+ objects the framework creates: each holder deletes its
// object with the matching flat-API call, on every path.
#include <objidl.h>
#include <windows.h>

#include <gdiplus.h>

#include <memory>

namespace gdiplus_detail {
// `Delete` must take exactly `T*`, which is why the bitmap alias names GpImage rather than
// GpBitmap.
template <typename T, Gdiplus::GpStatus(WINGDIPAPI* Delete)(T*)>
struct Deleter {
  void operator()(T* object) const {
    // The GpStatus of the delete call is ignored.
    if (object) Delete(object);
  }
};
}  // namespace gdiplus_detail

using GdiplusImage = std::unique_ptr<
    Gdiplus::GpImage,
    gdiplus_detail::Deleter<Gdiplus::GpImage, &Gdiplus::DllExports::GdipDisposeImage>>;
using GdiplusBitmap = std::unique_ptr<
    Gdiplus::GpBitmap,
    gdiplus_detail::Deleter<Gdiplus::GpImage, &Gdiplus::DllExports::GdipDisposeImage>>;
using GdiplusGraphics = std::unique_ptr<
    Gdiplus::GpGraphics,
    gdiplus_detail::Deleter<Gdiplus::GpGraphics, &Gdiplus::DllExports::GdipDeleteGraphics>>;
using GdiplusFont =
    std::unique_ptr<Gdiplus::GpFont,
                    gdiplus_detail::Deleter<Gdiplus::GpFont, &Gdiplus::DllExports::GdipDeleteFont>>;
using GdiplusFontFamily = std::unique_ptr<
    Gdiplus::GpFontFamily,
    gdiplus_detail::Deleter<Gdiplus::GpFontFamily, &Gdiplus::DllExports::GdipDeleteFontFamily>>;
using GdiplusBrush = std::unique_ptr<
    Gdiplus::GpBrush,
    gdiplus_detail::Deleter<Gdiplus::GpBrush, &Gdiplus::DllExports::GdipDeleteBrush>>;
using GdiplusPen =
    std::unique_ptr<Gdiplus::GpPen,
                    gdiplus_detail::Deleter<Gdiplus::GpPen, &Gdiplus::DllExports::GdipDeletePen>>;
using GdiplusPath =
    std::unique_ptr<Gdiplus::GpPath,
                    gdiplus_detail::Deleter<Gdiplus::GpPath, &Gdiplus::DllExports::GdipDeletePath>>;
using GdiplusRegion = std::unique_ptr<
    Gdiplus::GpRegion,
    gdiplus_detail::Deleter<Gdiplus::GpRegion, &Gdiplus::DllExports::GdipDeleteRegion>>;
using GdiplusStringFormat = std::unique_ptr<
    Gdiplus::GpStringFormat,
    gdiplus_detail::Deleter<Gdiplus::GpStringFormat, &Gdiplus::DllExports::GdipDeleteStringFormat>>;
using GdiplusImageAttributes =
    std::unique_ptr<Gdiplus::GpImageAttributes,
                    gdiplus_detail::Deleter<Gdiplus::GpImageAttributes,
                                            &Gdiplus::DllExports::GdipDisposeImageAttributes>>;
using GdiplusMatrix = std::unique_ptr<
    Gdiplus::GpMatrix,
    gdiplus_detail::Deleter<Gdiplus::GpMatrix, &Gdiplus::DllExports::GdipDeleteMatrix>>;

// Rectangles are GDI+'s own: x, y, width, height as floats.
using RectF = Gdiplus::RectF;
