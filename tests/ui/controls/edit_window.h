#pragma once
// An edit box on the controls' test window, with helpers to type, hold
// modifier keys, click at a column and use the real clipboard.
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/ui/controls/controls_window.h"
#include "tests/ui/controls/popup_script.h"
#include "ui/controls/edit.h"

// Holds keys down in the thread's keyboard state (what GetKeyState reads)
// for its lifetime.
class HeldKeys {
 public:
  explicit HeldKeys(std::initializer_list<int> keys) : HeldKeys(std::vector<int>(keys)) {}
  explicit HeldKeys(const std::vector<int>& keys) {
    GetKeyboardState(saved_);
    BYTE state[256];
    std::memcpy(state, saved_, sizeof state);
    for (int key : keys) state[key] = 0x80;
    SetKeyboardState(state);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  BYTE saved_[256];
};

inline void PutOnClipboard(HWND owner, std::wstring_view text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  auto* target = static_cast<wchar_t*>(GlobalLock(block));
  std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
  target[text.size()] = 0;
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

inline void EmptyTheClipboard(HWND owner) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  CloseClipboard();
}

inline std::wstring ClipboardWide(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = units;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

struct Place {
  int line, column;
  bool operator==(const Place&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Place& place) {
  return out << place.line << ":" << place.column;
}

class EditTest : public ControlsTest {
 protected:
  static constexpr int kLeft = 20, kTop = 20;

  // A box at (20, 20), 200 × 22 (single-line) or 200 × 100 (multi-line),
  // holding the focus.
  void CreateBox(const Text& text, EditOptions options = {}) {
    ASSERT_TRUE(edit.Create(hwnd, kLeft, kTop, 200, options.multiLine ? 100 : 22, text, options));
    edit.SetChangeHandler([this](Ex_Control* owner, Ex_Edit* changed) {
      EXPECT_EQ(owner, nullptr);
      EXPECT_EQ(changed, &edit);
      ++changes;
    });
    window.SetFocusControl(&edit, false);
  }
  // Characters as WM_CHAR, the way TranslateMessage delivers typed keys.
  void Type(std::string_view characters) {
    for (char c : characters) SendMessageW(hwnd, WM_CHAR, static_cast<unsigned char>(c), 1);
  }
  void KeyWith(std::initializer_list<int> held, WPARAM key) {
    HeldKeys keys(held);
    Key(key);
  }
  // The class's answer to a key, as the window receives it.
  LRESULT KeyResult(WPARAM key) { return DispatchToControl(&edit, WM_KEYDOWN, key, 0); }
  Place Caret() const { return {edit.CaretLine(), edit.CaretColumn()}; }
  Place Anchor() const { return {edit.AnchorLine(), edit.AnchorColumn()}; }
  // Window coordinates just right of the boundary before `column`.
  POINT AtColumn(int line, int column) {
    const RectF caret = edit.CaretRect(line, column - 1, false);
    const RectF bounds = edit.Bounds();
    return POINT{static_cast<LONG>(bounds.X + caret.X) + 1,
                 static_cast<LONG>(bounds.Y + caret.Y + caret.Height / 2)};
  }
  void PressAt(POINT p) { Press(p.x, p.y); }
  void ReleaseAt(POINT p) { Release(p.x, p.y); }
  void DragTo(POINT p) { SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, Point(p.x, p.y)); }
  void DoubleClickAt(POINT p) {
    SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(p.x, p.y));
    Release(p.x, p.y);
  }

  Ex_Edit edit;
  int changes = 0;
};

// Whether the caret rectangle lies inside the text rectangle, as drawn.
inline ::testing::AssertionResult CaretInsideText(const Ex_Edit& edit) {
  const RectF c = edit.CaretRectangle(), t = edit.TextRect();
  if (c.X >= t.X && c.X < t.X + t.Width && c.Y + 2 >= t.Y && c.Y + c.Height <= t.Y + t.Height + 1)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "caret (" << c.X << ", " << c.Y << ", " << c.Height << ") outside text (" << t.X << ", "
         << t.Y << ", " << t.Width << ", " << t.Height << ")";
}
