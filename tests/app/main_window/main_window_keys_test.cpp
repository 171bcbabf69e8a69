// The lists' shortcuts on the composed main window, against the fake
// services: a double click or Enter on a result row opens its history,
// Ctrl+C copies what the lists' menus copy first, Up and Down move the
// selection, the menu key and Shift+F10 open a list's menu at its selected
// row.
#include <gtest/gtest.h>

#include "fake_service_client.h"
#include "net/code_page.h"
#include "tests/app/main_window/main_window_test_support.h"
#include "tests/ui/controls/edit_window.h"
#include "tests/ui/pump.h"
#include "ui/controls/menu_item.h"

namespace {

using fake_service::RequestsContaining;

constexpr wchar_t kMarker[] = L"marker";

HWND OpenMenu() {
  return FindWindowW(L"Re_DovizaRO", L"Re_DovizaRO_Menu");
}

class MainWindowKeysTest : public MainWindowTest {
 protected:
  // A point of a shown row of a list, window coordinates.
  static POINT PointOfRow(Ex_ListView& list, int row) {
    const RectF shown = list.ShownItemRect(row);
    EXPECT_GT(shown.Height, 0.0f) << "row " << row << " shows";
    return {static_cast<LONG>(shown.X) + 60, static_cast<LONG>(shown.Y + shown.Height / 2)};
  }
  // A double click as the system reports it; the second release at `release`.
  void DoubleClick(POINT press, POINT release) {
    const LPARAM at = MAKELPARAM(press.x, press.y);
    SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(handle, WM_LBUTTONUP, 0, at);
    SendMessageW(handle, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
  }
  void DoubleClick(POINT at) { DoubleClick(at, at); }
  void Key(WPARAM key) { SendMessageW(handle, WM_KEYDOWN, key, 0); }
  // A key's repeat while it is held: the previous-state bit is set.
  void RepeatedKey(WPARAM key) { SendMessageW(handle, WM_KEYDOWN, key, LPARAM{1} << 30); }
  void SystemKey(WPARAM key) { SendMessageW(handle, WM_SYSKEYDOWN, key, 0); }
  void CtrlC() {
    HeldKeys control({VK_CONTROL});
    Key('C');
  }
  void Focus(Ex_ListView& list) { window.SetFocusControl(&list, false); }
  static std::size_t HistoryRequests() { return RequestsContaining("GET /v1/apple_apps/").size(); }
  static std::size_t HistoryRequests(const Text& id) {
    return RequestsContaining("GET /v1/apple_apps/" + id + "/ ").size();
  }
  // Handles what the window was posted, such as the history a double click
  // asks for, until `condition` holds.
  bool Settles(const std::function<bool()>& condition) {
    return WaitFor(condition, std::chrono::seconds(10));
  }
  // Handles the messages already posted (a history is opened by a posted
  // message, never later); true when none of them opened a history.
  bool NoHistoryOpens(std::size_t requestsBefore) {
    Pump();
    return HistoryRequests() == requestsBefore;
  }
  // Runs `action`; `inside` sees the popup menu it opens, which is closed
  // after what `inside` posted. False when no menu opened.
  bool WithMenu(const std::function<void()>& action, const std::function<void(HWND)>& inside) {
    bool shown = false;
    LoopScript script([] { return OpenMenu() != nullptr; },
                      [&] {
                        const HWND popup = OpenMenu();
                        shown = popup != nullptr;
                        if (popup) inside(popup);
                        if (IsWindow(popup)) PostMessageW(popup, WM_CLOSE, 0, 0);
                      },
                      [] { PostMessageW(OpenMenu(), WM_CLOSE, 0, 0); });
    action();
    return shown;
  }
  // The texts of a shown menu's items, in order.
  static std::vector<Text> MenuTexts(HWND popup) {
    std::vector<Text> texts;
    Ex_Window* menu = Ex_Window::FromHandle(popup);
    for (Ex_Control* c = menu ? menu->FirstControl() : nullptr; c; c = c->NextSibling()) {
      if (auto* item = dynamic_cast<Ex_MenuItem*>(c))
        texts.push_back(FromWindowsWide(item->Item().text, kCodePageGbk));
    }
    return texts;
  }
  // The history of result row `row`, as the menu's item opens it.
  void ShowHistoryOf(int row) {
    C().resultList.SelectedIndex(row);
    app->ShowHistoryVersions();
  }
};

TEST_F(MainWindowKeysTest, ADoubleClickOnAResultRowOpensItsHistory) {
  Search("history");
  Ex_ListView& results = C().resultList;
  const std::size_t before = HistoryRequests("1100000001");
  DoubleClick(PointOfRow(results, 2));
  EXPECT_EQ(results.SelectedIndex(), 2);
  ASSERT_TRUE(Settles([&] { return C().historyList.ItemCount() == 4; }))
      << "app 1100000001 has four versions; " << C().historyList.ItemCount() << " listed";
  EXPECT_EQ(HistoryRequests("1100000001"), before + 1);
  EXPECT_EQ(C().historyHeading.Caption(), "【历史版本】運動誠錦 繁體版");
  EXPECT_EQ(window.Width(), 900);
  EXPECT_EQ(C().historyList.GetItemText(4, 3), "810003001");
}

TEST_F(MainWindowKeysTest, OnlyADoubleClickReleasedOnItsRowOpensAHistory) {
  Search("history");
  Ex_ListView& results = C().resultList;
  const RectF list = results.Bounds();
  const POINT header{static_cast<LONG>(list.X) + 100, static_cast<LONG>(list.Y) + 5};
  const std::size_t before = HistoryRequests();
  ClickOnRow(results, 3);
  EXPECT_TRUE(NoHistoryOpens(before)) << "a single click";
  DoubleClick(header);
  EXPECT_TRUE(NoHistoryOpens(before)) << "on the header";
  DoubleClick(PointOfRow(results, 3), PointOfRow(results, 4));
  EXPECT_TRUE(NoHistoryOpens(before)) << "released on another row";
  DoubleClick(PointOfRow(results, 3), POINT{100, 50});
  EXPECT_TRUE(NoHistoryOpens(before)) << "released on the keyword box";
  // Nothing is left over for the next click.
  ClickOnRow(results, 3);
  EXPECT_TRUE(NoHistoryOpens(before)) << "a single click after them";
  EXPECT_EQ(C().historyList.ItemCount(), 0);
  EXPECT_EQ(window.Width(), 640);
}

TEST_F(MainWindowKeysTest, NoDoubleClickIsLeftOverForALaterClickOrAnotherRow) {
  Search("history");
  Ex_ListView& results = C().resultList;
  const std::size_t before = HistoryRequests();
  // The second press of a double click whose release never reached the
  // list, then a single click on the same row.
  const LPARAM at = MAKELPARAM(PointOfRow(results, 3).x, PointOfRow(results, 3).y);
  SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(handle, WM_LBUTTONUP, 0, at);
  SendMessageW(handle, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  ReleaseCapture();
  ClickOnRow(results, 3);
  EXPECT_TRUE(NoHistoryOpens(before)) << "a single click after a lost release";
  // Another row selected before the posted message is handled.
  DoubleClick(PointOfRow(results, 3));
  results.SelectedIndex(4);
  EXPECT_TRUE(NoHistoryOpens(before)) << "row 4 selected in between";
  EXPECT_EQ(window.Width(), 640);
}

TEST_F(MainWindowKeysTest, EnterOnTheResultListOpensTheSelectedRowsHistory) {
  Search("history");
  Ex_ListView& results = C().resultList;
  ClickOnRow(results, 5);
  ASSERT_EQ(window.Focus(), &results);
  const std::size_t before = HistoryRequests("1100000004");
  Key(VK_RETURN);
  ASSERT_TRUE(Settles([&] { return C().historyList.ItemCount() == 7; }))
      << "app 1100000004 has seven versions; " << C().historyList.ItemCount() << " listed";
  EXPECT_EQ(HistoryRequests("1100000004"), before + 1);
  EXPECT_EQ(C().historyHeading.Caption(), "【历史版本】C:\\運\\誠\\");

  // Without a selected row Enter does nothing: no request, no message box
  // (whose modal loop would hold the test here).
  results.SelectedIndex(0);
  const std::size_t all = HistoryRequests();
  Key(VK_RETURN);
  EXPECT_TRUE(NoHistoryOpens(all));
  // Enter in the history list opens nothing either.
  C().historyList.SelectedIndex(1);
  Focus(C().historyList);
  results.SelectedIndex(2);
  Key(VK_RETURN);
  EXPECT_TRUE(NoHistoryOpens(all));
  EXPECT_EQ(C().historyList.ItemCount(), 7);
}

TEST_F(MainWindowKeysTest, AHeldEnterOpensTheHistoryOnceAndClicksNothing) {
  Search("history");
  Ex_ListView& results = C().resultList;
  ClickOnRow(results, 5);
  int clicks = 0;
  results.BindEvent(kMsgClick, [&](Ex_Control*, Ex_Control*, UINT, WPARAM, LPARAM) { ++clicks; });
  const std::size_t before = HistoryRequests();
  // The press and its repeats, all before the window handles what they
  // posted; then the repeats that come while the rows are filled.
  Key(VK_RETURN);
  for (int i = 0; i < 3; ++i) RepeatedKey(VK_RETURN);
  probe = [&] {
    for (int i = 0; i < 3; ++i) RepeatedKey(VK_RETURN);
  };
  PostMessageW(handle, kProbeMessage, 0, 0);
  ASSERT_TRUE(Settles([&] { return C().historyList.ItemCount() == 7; }));
  EXPECT_TRUE(NoHistoryOpens(before + 1)) << "the repeats asked again";
  EXPECT_EQ(clicks, 0) << "the window clicked the list on Enter";

  // A second press while the first history fills its rows starts no
  // request inside it.
  const std::size_t once = HistoryRequests();
  Key(VK_RETURN);
  Key(VK_RETURN);
  ASSERT_TRUE(Settles([&] { return HistoryRequests() > once; }));
  EXPECT_TRUE(NoHistoryOpens(once + 1)) << "a history opened inside another";
  EXPECT_EQ(C().historyList.ItemCount(), 7);
}

TEST_F(MainWindowKeysTest, TabReachesTheHistoryListOnlyOnceTheWindowShowsIt) {
  Search("history");
  Ex_ListView& history = C().historyList;
  auto tabReachesHistory = [&] {
    window.SetFocusControl(&C().keywordBox, false);
    for (int i = 0; i < 30; ++i) {
      Key(VK_TAB);
      if (window.Focus() == &history) return true;
    }
    return false;
  };
  EXPECT_FALSE(tabReachesHistory()) << "the list is beyond the window's edge";
  ShowHistoryOf(2);
  ASSERT_EQ(window.Width(), 900);
  EXPECT_TRUE(tabReachesHistory());
}

TEST_F(MainWindowKeysTest, UpAndDownMoveTheSelectionInBothListsAndKeepItInView) {
  Search("history");
  Ex_ListView& results = C().resultList;
  ClickOnRow(results, 2);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(results.SelectedIndex(), 4);
  Key(VK_UP);
  EXPECT_EQ(results.SelectedIndex(), 3);
  EXPECT_FALSE(results.IsSelected(4));
  for (int i = 0; i < 20; ++i) Key(VK_DOWN);
  EXPECT_EQ(results.SelectedIndex(), 23);
  EXPECT_GT(results.ShownItemRect(23).Height, 0.0f) << "row 23 scrolled into the view";
  EXPECT_LT(results.VerticalOffset(), 0);
  Key(VK_END);
  EXPECT_EQ(results.SelectedIndex(), 50);
  Key(VK_HOME);
  EXPECT_EQ(results.SelectedIndex(), 1);
  EXPECT_EQ(results.VerticalOffset(), 0);

  ShowHistoryOf(5);
  Ex_ListView& history = C().historyList;
  ASSERT_EQ(history.ItemCount(), 7);
  Focus(history);
  Key(VK_DOWN);
  EXPECT_EQ(history.SelectedIndex(), 1) << "from no selection to the first row";
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_UP);
  EXPECT_EQ(history.SelectedIndex(), 2);
  EXPECT_EQ(results.SelectedIndex(), 5) << "the result list keeps its row";
}

TEST_F(MainWindowKeysTest, CtrlCCopiesTheAddressOfAResultAndTheIdentifierOfAVersion) {
  Search("history");
  Ex_ListView& results = C().resultList;
  ClickOnRow(results, 2);
  PutOnClipboard(handle, kMarker);
  CtrlC();
  EXPECT_EQ(ClipboardWide(handle), L"https://itunes.apple.com/cn/app/app-1/id1100000001?mt=8");
  // C alone copies nothing.
  PutOnClipboard(handle, kMarker);
  Key('C');
  EXPECT_EQ(ClipboardWide(handle), kMarker);
  // Without a selected row the clipboard keeps what it holds.
  results.SelectedIndex(0);
  CtrlC();
  EXPECT_EQ(ClipboardWide(handle), kMarker);

  ShowHistoryOf(2);
  Ex_ListView& history = C().historyList;
  ASSERT_EQ(history.ItemCount(), 4);
  Focus(history);
  history.SelectedIndex(3);
  CtrlC();
  EXPECT_EQ(ClipboardWide(handle), L"810002001");
  // After a move, the row moved to.
  Key(VK_UP);
  CtrlC();
  EXPECT_EQ(ClipboardWide(handle), L"810001001");
  history.SelectedIndex(0);
  PutOnClipboard(handle, kMarker);
  CtrlC();
  EXPECT_EQ(ClipboardWide(handle), kMarker);
}

TEST_F(MainWindowKeysTest, TheMenuKeyAndShiftF10OpenTheFocusedListsMenuAtItsSelectedRow) {
  Search("history");
  Ex_ListView& results = C().resultList;
  ClickOnRow(results, 3);
  const RectF row = results.ShownItemRect(3);
  POINT below{static_cast<LONG>(row.X), static_cast<LONG>(row.Y + row.Height)};
  ClientToScreen(handle, &below);
  // The pointer rests on the keyword box, which opening a menu would give
  // the focus.
  SendMessageW(handle, WM_MOUSEMOVE, 0, MAKELPARAM(100, 55));
  ASSERT_EQ(window.Hover(), &C().keywordBox);
  RECT place{};
  std::vector<Text> texts;
  ASSERT_TRUE(WithMenu([this] { Key(VK_APPS); },
                       [&](HWND popup) {
                         texts = MenuTexts(popup);
                         GetWindowRect(popup, &place);
                       }))
      << "the menu key opened no menu";
  EXPECT_EQ(texts,
            (std::vector<Text>{"打开下载页面", "复制下载地址", "查看历史版本", "关于软件...."}));
  EXPECT_EQ(place.left, below.x);
  EXPECT_EQ(place.top, below.y);
  EXPECT_EQ(window.Focus(), &results) << "the keyboard stays with the list";

  // Shift+F10 in the history list, and its menu's items work.
  ShowHistoryOf(1);
  Ex_ListView& history = C().historyList;
  Focus(history);
  history.SelectedIndex(2);
  PutOnClipboard(handle, kMarker);
  texts.clear();
  const RectF version = history.ShownItemRect(2);
  POINT belowVersion{static_cast<LONG>(version.X), static_cast<LONG>(version.Y + version.Height)};
  ClientToScreen(handle, &belowVersion);
  ASSERT_TRUE(WithMenu(
      [this] {
        HeldKeys shift({VK_SHIFT});
        SystemKey(VK_F10);
      },
      [&](HWND popup) {
        texts = MenuTexts(popup);
        GetWindowRect(popup, &place);
        // Down to "复制 ID 号", then Enter.
        PostKey(popup, VK_DOWN);
        PostKey(popup, VK_DOWN);
        PostKey(popup, VK_RETURN);
      }))
      << "Shift+F10 opened no menu";
  EXPECT_EQ(texts, (std::vector<Text>{"复制版本号", "复制 ID 号", "复制整列表"}));
  EXPECT_EQ(place.left, belowVersion.x) << "Shift+F10's menu below the selected row";
  EXPECT_EQ(place.top, belowVersion.y);
  EXPECT_EQ(ClipboardWide(handle), L"810001000");
  EXPECT_EQ(window.Focus(), &history);

  // F10 alone opens nothing; neither does the menu key in the keyword box.
  texts.clear();
  bool opened = WithMenu([this] { SystemKey(VK_F10); }, [](HWND) {});
  EXPECT_FALSE(opened);
  window.SetFocusControl(&C().keywordBox, false);
  opened = WithMenu([this] { Key(VK_APPS); }, [](HWND) {});
  EXPECT_FALSE(opened);
}

TEST_F(MainWindowKeysTest, WithoutASelectedRowTheMenuOpensAtTheTopOfTheRows) {
  Ex_ListView& results = C().resultList;
  Focus(results);
  POINT corner{static_cast<LONG>(results.Bounds().X + results.ItemView().X),
               static_cast<LONG>(results.Bounds().Y + results.ItemView().Y)};
  ClientToScreen(handle, &corner);
  RECT place{};
  ASSERT_TRUE(
      WithMenu([this] { Key(VK_APPS); }, [&](HWND popup) { GetWindowRect(popup, &place); }));
  EXPECT_EQ(place.left, corner.x);
  EXPECT_EQ(place.top, corner.y);
}

}  // namespace
