#include "app/clipboard.h"

#include <cstring>
#include <string>

#include "net/code_page.h"
#include "ui/framework/gdi_handles.h"

namespace {

// Opens the clipboard for as long as it lives.
class OpenClipboardScope {
 public:
  explicit OpenClipboardScope(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  bool IsOpen() const { return open_; }

 private:
  bool open_;
};

// A movable global block holding the text and its terminating zero.
GlobalMemory WideTextBlock(const std::wstring& wide) {
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!block) return nullptr;
  void* target = GlobalLock(block.get());
  if (!target) return nullptr;
  std::memcpy(target, wide.c_str(), bytes);
  GlobalUnlock(block.get());
  return block;
}

}  // namespace

bool PutTextOnClipboard(HWND owner, std::string_view text) {
  GlobalMemory block = WideTextBlock(ToWindowsWide(text, kCodePageGbk));
  if (!block) return false;
  const OpenClipboardScope clipboard(owner);
  if (!clipboard.IsOpen() || !EmptyClipboard()) return false;
  if (!SetClipboardData(CF_UNICODETEXT, block.get())) return false;
  // The clipboard owns the block now.
  block.release();
  return true;
}
