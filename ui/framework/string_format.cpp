/*
 * Owns or borrows one GDI+ string format handle. owns_ decides whether destruction, assignment and
 * Create delete it, and every property call goes straight to GDI+ with the current handle.
 */
#include "ui/framework/string_format.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

Ex_StringFormat::~Ex_StringFormat() {
  if (owns_) Delete();
}

// owns_ keeps its default of false, so only the original deletes the format.
Ex_StringFormat::Ex_StringFormat(const Ex_StringFormat& other) : handle_(other.handle_) {}

Ex_StringFormat& Ex_StringFormat::operator=(const Ex_StringFormat& other) {
  if (this != &other) {
    // An owned format is deleted before the other's handle is taken, and the copy only borrows it.
    if (owns_) Delete();
    handle_ = other.handle_;
    owns_ = false;
  }
  return *this;
}

void Ex_StringFormat::Delete() {
  if (handle_) GdipDeleteStringFormat(handle_);
  handle_ = nullptr;
}

bool Ex_StringFormat::Create(int formatFlags, LANGID language, bool owns) {
  // A non-owning wrapper drops a borrowed handle without deleting it.
  if (owns_) Delete();
  owns_ = owns;
  GpStringFormat* format = nullptr;
  const bool created = GdipCreateStringFormat(formatFlags, language, &format) == Ok;
  // On failure the handle becomes null, and any format GDI+ returned anyway is deleted.
  if (!created && format) {
    GdipDeleteStringFormat(format);
    format = nullptr;
  }
  handle_ = format;
  return created;
}

StringAlignment Ex_StringFormat::Align(std::optional<StringAlignment> value) {
  if (value) {
    GdipSetStringFormatAlign(handle_, *value);
    return *value;
  }
  StringAlignment current = StringAlignmentNear;
  // A failed read returns 0 rather than the local starting value.
  if (GdipGetStringFormatAlign(handle_, &current) != Ok) return StringAlignment(0);
  return current;
}

StringTrimming Ex_StringFormat::Trimming(std::optional<StringTrimming> value) {
  if (value) {
    GdipSetStringFormatTrimming(handle_, *value);
    return *value;
  }
  StringTrimming current = StringTrimmingNone;
  if (GdipGetStringFormatTrimming(handle_, &current) != Ok) return StringTrimming(0);
  return current;
}

HotkeyPrefix Ex_StringFormat::HotkeyPrefix(std::optional<Gdiplus::HotkeyPrefix> value) {
  if (value) {
    GdipSetStringFormatHotkeyPrefix(handle_, *value);
    return *value;
  }
  INT current = 0;
  if (GdipGetStringFormatHotkeyPrefix(handle_, &current) != Ok) return Gdiplus::HotkeyPrefix(0);
  return Gdiplus::HotkeyPrefix(current);
}

int Ex_StringFormat::Flags(std::optional<int> value) {
  if (value) {
    GdipSetStringFormatFlags(handle_, *value);
    return *value;
  }
  INT current = 0;
  if (GdipGetStringFormatFlags(handle_, &current) != Ok) return 0;
  return current;
}
