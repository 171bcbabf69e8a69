/*
 * Holds the font and string format a caption is drawn with, making fonts through CreateFontByName
 * and handing them to HeldHandle as owned. The getters read from the held font and fall back to 12
 * pixels and regular style.
 */
#include "ui/controls/text_style.h"

#include "ui/framework/framework.h"
#include "ui/framework/text_drawing.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {
constexpr float kDefaultFontSize = 12.0f;
}  // namespace

void TextStyle::ChooseFont(const std::optional<Text>& name, std::optional<float> size,
                           std::optional<int> style) {
  // With no value given, the shared default font is held and not owned.
  if (!name && !size && !style) {
    font_.Reset(DefaultFont(), false);
    return;
  }
  // Missing values come from the default font's family, 12 pixels and regular.
  GdiplusFont font = CreateFontByName(name.value_or(FontFamilyName(DefaultFont())),
                                      size.value_or(kDefaultFontSize), style.value_or(0));
  // Without any usable family the default font (or none) is all there is.
  if (!font) {
    font_.Reset(DefaultFont(), false);
    return;
  }
  // Ownership passes from the wrapper to the held handle.
  font_.Reset(font.release(), true);
}

bool TextStyle::ChangeFont(const std::optional<Text>& name, std::optional<float> size,
                           std::optional<int> style) {
  // Values not given are copied from the current font. For example, a size of 16 keeps the name
  // and style.
  GdiplusFont font = CreateFontByName(name.value_or(FontName()), size.value_or(FontSize()),
                                      style.value_or(FontStyle()));
  if (!font) return false;
  return font_.Reset(font.release(), true);
}

Text TextStyle::FontName() const {
  return FontFamilyName(font_.get());
}

float TextStyle::FontSize() const {
  REAL size = 0;
  // No font, or a failed query, gives the 12-pixel default.
  if (!font_.get() || GdipGetFontSize(font_.get(), &size) != Ok) return kDefaultFontSize;
  return size;
}

int TextStyle::FontStyle() const {
  INT style = 0;
  if (!font_.get() || GdipGetFontStyle(font_.get(), &style) != Ok) return 0;
  return style;
}

void TextStyle::CreateFormat(int flags, int alignment, int trimming, int hotkeyPrefix) {
  GpStringFormat* format = nullptr;
  // If creation fails, the held format is released and none remains.
  if (GdipCreateStringFormat(flags, LANG_NEUTRAL, &format) != Ok) {
    format_.Release();
    return;
  }
  GdipSetStringFormatAlign(format, static_cast<StringAlignment>(alignment));
  GdipSetStringFormatTrimming(format, static_cast<StringTrimming>(trimming));
  GdipSetStringFormatHotkeyPrefix(format, hotkeyPrefix);
  format_.Reset(format, true);
}
