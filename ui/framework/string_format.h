#pragma once
// One GDI+ string format: alignment, trimming, hot-key prefix and layout
// flags for drawing and measuring text.
#include <optional>

#include "ui/framework/gdiplus_handles.h"

class Ex_StringFormat {
 public:
  Ex_StringFormat() = default;
  // Deletes the format when this wrapper owns it.
  ~Ex_StringFormat();
  // A copy shares the handle but never owns it, so the format is deleted once.
  Ex_StringFormat(const Ex_StringFormat& other);
  Ex_StringFormat& operator=(const Ex_StringFormat& other);

  // Deletes the format (when there is one) and forgets the handle.
  void Delete();
  // Makes a new format; an owning wrapper deletes its current one first.
  // False when GDI+ refuses.
  bool Create(int formatFlags, LANGID language = 0, bool owns = true);
  // Each property sets a given value (returning it, even when GDI+ rejects
  // it) or reads the current one (0 when GDI+ fails).
  Gdiplus::StringAlignment Align(std::optional<Gdiplus::StringAlignment> value = std::nullopt);
  Gdiplus::StringTrimming Trimming(std::optional<Gdiplus::StringTrimming> value = std::nullopt);
  Gdiplus::HotkeyPrefix HotkeyPrefix(std::optional<Gdiplus::HotkeyPrefix> value = std::nullopt);
  int Flags(std::optional<int> value = std::nullopt);
  Gdiplus::GpStringFormat* Handle() const { return handle_; }

 private:
  Gdiplus::GpStringFormat* handle_ = nullptr;
  bool owns_ = false;
};
