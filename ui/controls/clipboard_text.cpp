#include "ui/controls/clipboard_text.h"

#include <cstring>

#include "net/code_page.h"
#include "net/text_encoding.h"
#include "ui/controls/gbk_columns.h"
#include "ui/framework/gdi_handles.h"

namespace {

// Open for the life of the object when `open()`.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ~OpenedClipboard() {
    if (open_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool open() const { return open_; }

 private:
  bool open_;
};

}  // namespace

bool ClipboardHasText() {
  return IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
}

Text ReadClipboardText(HWND owner, std::size_t maxBytes) {
  if (!ClipboardHasText()) return {};
  OpenedClipboard clipboard(owner);
  if (!clipboard.open()) return {};
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) return {};
  const auto* units = static_cast<const char16_t*>(GlobalLock(data));
  if (!units) return {};
  // Another program's block need not end in a zero unit; its size bounds
  // it. Every unit gives at least one byte, so no more units than bytes are
  // needed.
  std::size_t count = GlobalSize(data) / sizeof(char16_t);
  if (count > maxBytes + 1) count = maxBytes + 1;
  const Text text = TextFromInput(std::u16string_view(units, count));
  GlobalUnlock(data);
  return Text(LeftWholeCharacters(text, maxBytes));
}

bool WriteClipboardText(HWND owner, std::string_view text) {
  const std::wstring wide = ToWindowsWide(text, kCodePageGbk);
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!block) return false;
  void* target = GlobalLock(block.get());
  if (!target) return false;
  std::memcpy(target, wide.c_str(), bytes);
  GlobalUnlock(block.get());
  OpenedClipboard clipboard(owner);
  if (!clipboard.open() || !EmptyClipboard()) return false;
  if (!SetClipboardData(CF_UNICODETEXT, block.get())) return false;
  // The clipboard owns the block now.
  block.release();
  return true;
}
