#pragma once
// The font and string format a caption is drawn and measured with.
//
// A control may draw with a handle it does not own: the shared default font,
// or a font another control owns and handed over for sharing. Only what the
// control created itself, or was explicitly given to own, is deleted here, so
// a shared font is never freed twice and a handle set again is not deleted
// under the control.
#include <optional>

#include "net/text_types.h"
#include "ui/framework/drawing.h"
#include "ui/framework/gdiplus_handles.h"
// ContrastingColour and WithLineMargins, which captions are drawn with.
#include "ui/framework/text_drawing.h"

template <typename Handle, typename Owner>
class HeldHandle {
 public:
  Handle* get() const { return handle_; }
  bool owned() const { return owned_ != nullptr; }
  // Holds `handle`, deleting it later only when `owns`. The handle already
  // held changes nothing (false).
  bool Reset(Handle* handle, bool owns) {
    if (handle == handle_) return false;
    Owner previous = std::move(owned_);
    handle_ = handle;
    if (owns) owned_.reset(handle);
    return true;
  }
  // Deletes the handle when owned; holds none afterwards.
  void Release() {
    owned_.reset();
    handle_ = nullptr;
  }

 private:
  Handle* handle_ = nullptr;
  Owner owned_;
};

class TextStyle {
 public:
  Gdiplus::GpFont* Font() const { return font_.get(); }
  Gdiplus::GpStringFormat* Format() const { return format_.get(); }

  // With none of the three given, the shared default font; otherwise an own
  // font of the name (default: the default font's family), size in pixels
  // (default 12) and style (default regular).
  void ChooseFont(const std::optional<Text>& name, std::optional<float> size,
                  std::optional<int> style);
  // False when `font` is the one already held.
  bool SetFont(Gdiplus::GpFont* font, bool owns) { return font_.Reset(font, owns); }
  // An own font like the current one with the given values replaced; false
  // (and the current font kept) when no such font can be made.
  bool ChangeFont(const std::optional<Text>& name, std::optional<float> size,
                  std::optional<int> style);
  void ReleaseFont() { font_.Release(); }

  Text FontName() const;
  float FontSize() const;
  int FontStyle() const;

  // A new own format with these settings.
  void CreateFormat(int flags, int alignment, int trimming, int hotkeyPrefix);
  // False when `format` is the one already held.
  bool SetFormat(Gdiplus::GpStringFormat* format, bool owns) { return format_.Reset(format, owns); }
  void ReleaseFormat() { format_.Release(); }

 private:
  HeldHandle<Gdiplus::GpFont, GdiplusFont> font_;
  HeldHandle<Gdiplus::GpStringFormat, GdiplusStringFormat> format_;
};
