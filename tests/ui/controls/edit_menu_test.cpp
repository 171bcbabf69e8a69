/*
 * Drives the edit box's right-click menu inside the EditTest window and checks both what the menu
 * offers and what its commands do. SetUp parks the real pointer away from the window and hooks the
 * menu's open callback, and TearDown unhooks it before the base teardown. RightClick runs a script
 * inside the menu's loop, and DisabledItems reads the shown items from the root popup the hook
 * recorded.
 */
#include "tests/ui/controls/edit_window.h"
#include "ui/controls/menu_item.h"

namespace {

// Where the real pointer rests while a menu shows, away from the test window.
constexpr POINT kPointerAway{1270, 1010};

class EditMenuTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    SetCursorPos(kPointerAway.x, kPointerAway.y);
    // opened counts every popup that opens, while root keeps only the top one, which is the popup
    // DisabledItems and RightClick use.
    EditContextMenu().SetOnOpen([this](HWND popup, bool isRoot) {
      if (isRoot) root = popup;
      ++opened;
    });
  }
  void TearDown() override {
    EditContextMenu().SetOnOpen(nullptr);
    EditTest::TearDown();
  }

  // Right-clicks the box; `script` runs inside the menu's loop, and a menu
  // it leaves open is closed.
  void RightClick(const std::function<void()>& script) {
    root = nullptr;
    LoopScript loop([this] { return IsWindowVisible(root) != FALSE; },
                    [this, script] {
                      script();
                      // IsWindow covers a command that already closed the menu.
                      if (IsWindow(root)) PostMessageW(root, WM_CLOSE, 0, 0);
                    },
                    [this] { DestroyWindow(root); });
    const LPARAM at = Point(kLeft + 50, kTop + 11);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, at);
    SendMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, at);
    SendMessageW(hwnd, WM_RBUTTONUP, 0, at);
  }
  // Disabled flags of the cut, copy, paste and select-all items as shown.
  std::vector<int> DisabledItems() const {
    std::vector<int> disabled;
    Ex_Window* popup = Ex_Window::FromHandle(root);
    if (!popup) return disabled;
    for (Ex_Control* c = popup->FirstControl(); c; c = c->NextSibling()) {
      auto* item = dynamic_cast<Ex_MenuItem*>(c);
      // Items no taller than a separator are skipped, so only command items are listed.
      if (item && item->Bounds().Height > Ex_MenuItem::kSeparatorHeight)
        disabled.push_back(item->Disabled() ? 1 : 0);
    }
    return disabled;
  }

  HWND root = nullptr;
  int opened = 0;
};

TEST_F(EditMenuTest, ARightClickShowsTheEditMenuAndItsCommandsReachTheBox) {
  CreateBox("abc");
  EmptyTheClipboard(hwnd);
  std::vector<int> shown;
  RightClick([&] {
    shown = DisabledItems();
    SendMessageW(root, WM_CHAR, 'a', 0);  // 全部选择(&A)
  });
  EXPECT_EQ(opened, 1);
  // With nothing selected and an empty clipboard, only select-all is enabled.
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(edit.SelectedText(), "abc");

  PutOnClipboard(hwnd, L"中文");
  RightClick([&] {
    shown = DisabledItems();
    SendMessageW(root, WM_CHAR, 't', 0);  // 剪切(&T)
  });
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(edit.Text(), "");
  EXPECT_EQ(ClipboardWide(hwnd), L"abc");

  RightClick([&] {
    shown = DisabledItems();
    SendMessageW(root, WM_CHAR, 'p', 0);  // 粘贴(&P)
  });
  // The cut emptied the box, so only paste is enabled; changes counts the cut and the paste, not
  // select-all.
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 0, 1}));
  EXPECT_EQ(edit.Text(), "abc");
  EXPECT_EQ(changes, 2);
}

TEST_F(EditMenuTest, AReadOnlyBoxOffersCopyAndAPasswordBoxNoMenu) {
  EditOptions readOnly;
  readOnly.inputMode = Ex_EditBuffer::kReadOnly;
  CreateBox("abc", readOnly);
  PutOnClipboard(hwnd, L"x");
  KeyWith({VK_CONTROL}, 'A');
  std::vector<int> shown;
  RightClick([&] {
    shown = DisabledItems();
    SendMessageW(root, WM_CHAR, 'c', 0);  // 复制(&C)
  });
  // A read-only box enables copy and select-all, and paste stays off although the clipboard holds
  // text.
  EXPECT_EQ(shown, (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(ClipboardWide(hwnd), L"abc");
  edit.Destroy();

  EditOptions password;
  password.inputMode = Ex_EditBuffer::kPassword;
  CreateBox("abc", password);
  opened = 0;
  RightClick([] {});
  // A password box opens no menu, so the hook never fires.
  EXPECT_EQ(opened, 0);
}

}  // namespace
