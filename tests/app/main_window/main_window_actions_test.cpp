// The history view, the three menus and their actions on the composed main
// window, against the fake services: the no-selection message, the widened
// window and its rows, the copy actions read back from the clipboard as
// UTF-16, the addresses handed to the open service, the about box and the
// download menu of the caption's menu button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "app/main_window/about_box.h"
#include "app/main_window/download_links.h"
#include "net/code_page.h"
#include "tests/app/main_window/main_window_test_support.h"
#include "tests/ui/controls/popup_script.h"
#include "ui/controls/label.h"
#include "ui/controls/menu_item.h"
#include "ui/controls/msg_box_button.h"
#include "ui/framework/caption_button.h"
#include "ui/framework/caption_title.h"

namespace {

// The clipboard's text as UTF-16; nothing when it holds none.
std::optional<std::wstring> ClipboardWide() {
  // Returns nullopt when the clipboard cannot be opened or holds no CF_UNICODETEXT. The text is
  // copied before the unlock, and the clipboard is closed on every path once opened.
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<std::wstring> text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = std::wstring(units);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// Puts a marker on the clipboard, so a test sees whether an action wrote.
void MarkClipboard() {
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Emptying takes the clipboard for this open, which is needed before SetClipboardData.
  EmptyClipboard();
  const wchar_t marker[] = L"marker";
  // sizeof marker counts the terminating NUL, so the stored text ends properly.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof marker);
  std::memcpy(GlobalLock(block), marker, sizeof marker);
  GlobalUnlock(block);
  // After SetClipboardData the system owns the block, so it is not freed here.
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

std::wstring Wide(std::string_view gbk) {
  return ToWindowsWide(gbk, kCodePageGbk);
}

// Popups of this UI share the window class Re_DovizaRO, and the title tells a menu from a message
// box.
HWND FindPopup(const wchar_t* title) {
  return FindWindowW(L"Re_DovizaRO", title);
}

template <typename ControlClass>
std::vector<ControlClass*> ControlsOf(HWND popup) {
  std::vector<ControlClass*> found;
  Ex_Window* window = Ex_Window::FromHandle(popup);
  for (Ex_Control* c = window ? window->FirstControl() : nullptr; c; c = c->NextSibling()) {
    if (auto* control = dynamic_cast<ControlClass*>(c)) found.push_back(control);
  }
  return found;
}

// Sends a press and a release at the centre of the control's bounds. SendMessageW handles the
// click before returning, so its effect is seen right after.
void ClickInside(HWND popup, Ex_Control* control) {
  const RectF b = control->Bounds();
  const LPARAM at =
      MAKELPARAM(static_cast<int>(b.X + b.Width / 2), static_cast<int>(b.Y + b.Height / 2));
  SendMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(popup, WM_LBUTTONUP, 0, at);
}

// The texts of a shown menu's items, in order.
std::vector<Text> ItemTexts(HWND popup) {
  std::vector<Text> texts;
  for (Ex_MenuItem* item : ControlsOf<Ex_MenuItem>(popup)) {
    // Item texts are wide, so they are turned back into GBK Text to compare with the tests'
    // literals.
    texts.push_back(FromWindowsWide(item->Item().text, kCodePageGbk));
  }
  return texts;
}

class MainWindowActionsTest : public MainWindowTest {
 protected:
  // Runs `action`, whose popup menu is chosen from by `choose` once it shows.
  void WithMenu(const std::function<void()>& action, const std::function<void(HWND)>& choose) {
    bool shown = false;
    // The script is built before action runs and lives until it returns, so it can act on the
    // popup while action keeps the menu up. Its last callback posts WM_CLOSE to the menu. shown is
    // set before the ASSERT, so a missing popup also fails the EXPECT below.
    LoopScript script([] { return FindPopup(L"Re_DovizaRO_Menu") != nullptr; },
                      [&] {
                        const HWND popup = FindPopup(L"Re_DovizaRO_Menu");
                        shown = popup != nullptr;
                        ASSERT_NE(popup, nullptr);
                        choose(popup);
                      },
                      [] { PostMessageW(FindPopup(L"Re_DovizaRO_Menu"), WM_CLOSE, 0, 0); });
    action();
    // Fails when the script never found the popup, for example when action returned without
    // showing one.
    EXPECT_TRUE(shown) << "no popup menu showed";
  }
  // Chooses item `index` (from 1) of the menu that `action` shows.
  void ChooseFromMenu(const std::function<void()>& action, int index) {
    WithMenu(action, [index](HWND popup) {
      const std::vector<Ex_MenuItem*> items = ControlsOf<Ex_MenuItem>(popup);
      ASSERT_GE(static_cast<int>(items.size()), index);
      // index counts from 1, so item 1 is items[0]. The ASSERT above keeps a short menu from being
      // indexed past its end.
      ClickInside(popup, items[static_cast<std::size_t>(index) - 1]);
    });
  }
  // Runs `action`, whose message box `answer` handles once it shows.
  void WithMessageBox(const std::function<void()>& action,
                      const std::function<void(HWND)>& answer) {
    bool shown = false;
    // The same pattern as WithMenu, keyed on the message box title 提示： instead of the menu's.
    LoopScript script([] { return FindPopup(L"提示：") != nullptr; },
                      [&] {
                        const HWND box = FindPopup(L"提示：");
                        shown = box != nullptr;
                        ASSERT_NE(box, nullptr);
                        answer(box);
                      },
                      [] { PostMessageW(FindPopup(L"提示："), WM_CLOSE, 0, 0); });
    action();
    EXPECT_TRUE(shown) << "no message box showed";
  }
  // Rows count from 1, and 0 clears the result list's selection, which the no-selection cases use.
  void Select(int row) { C().resultList.SelectedIndex(row); }
  // A right click just below the last row, which selects none.
  void RightClickBelowTheRows(Ex_ListView& list) {
    const RectF b = list.Bounds();
    // The click lands half a row below the last row: the list top, plus the header, plus all rows,
    // plus half a row. With a 24-pixel header and three rows of 20 that is top + 24 + 60 + 10 =
    // top + 94.
    const int y = static_cast<int>(b.Y) + list.HeaderHeight() +
                  list.ItemCount() * list.RowHeight() + list.RowHeight() / 2;
    ClickAt(static_cast<int>(b.X + b.Width / 2), y, true);
  }
};

TEST_F(MainWindowActionsTest, WithoutASelectionTheHistoryViewSaysSoAndTheWindowStays) {
  // Before any search nothing is selected, so ShowHistoryVersions shows its message box instead of
  // widening the window.
  const RECT before = WindowRect();
  Text message;
  std::size_t buttons = 0;
  WithMessageBox([this] { app->ShowHistoryVersions(); },
                 [&](HWND box) {
                   // The box's title is itself a label; skipping it leaves the message text.
                   for (Ex_Label* label : ControlsOf<Ex_Label>(box)) {
                     if (static_cast<Ex_Control*>(label) != Ex_Window::FromHandle(box)->Title())
                       message = label->Caption();
                   }
                   const auto found = ControlsOf<Ex_MsgBoxButton>(box);
                   buttons = found.size();
                   // The single button is clicked, so the box closes and ShowHistoryVersions can
                   // return.
                   if (!found.empty()) ClickInside(box, found[0]);
                 });
  EXPECT_EQ(message, "未选中应用或ID错误，暂时无法查询该应用的历史版本！");
  EXPECT_EQ(buttons, 1u) << "one message-box button";
  const RECT after = WindowRect();
  // 640 is the width without the history view, and 900 the width with it; the left edge must not
  // move.
  EXPECT_EQ(after.right - after.left, 640);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(C().historyList.ItemCount(), 0);
}

TEST_F(MainWindowActionsTest, TheHistoryViewWidensTheWindowAndListsTheVersions) {
  Search("history");
  const RECT before = WindowRect();
  Select(1);
  app->ShowHistoryVersions();
  const RECT after = WindowRect();
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.right - after.left, 900);
  EXPECT_EQ(after.bottom - after.top, 500);
  // The heading takes the selected app's name unchanged, quotes, backslashes and other punctuation
  // included.
  EXPECT_EQ(C().historyHeading.Caption(), "【历史版本】\"引号\" 反斜杠\\ 斜杠/ 点· 破折—");
  Ex_ListView& list = C().historyList;
  ASSERT_EQ(list.ItemCount(), 3);
  const std::vector<std::vector<Text>> rows = {
      {"1", "1.0.0", "810000000"}, {"2", "2.0.0", "810001000"}, {"3", "3.0.0", "810002000"}};
  for (int row = 1; row <= 3; ++row) {
    for (int column = 1; column <= 3; ++column) {
      // Column 1 is the row number, column 2 the version and column 3 the version ID.
      EXPECT_EQ(list.GetItemText(row, column), rows[row - 1][column - 1]) << row << "," << column;
    }
  }

  // Another app replaces the rows; the window keeps its size and place.
  Select(5);
  // A second view on an already widened window replaces the rows without widening again.
  app->ShowHistoryVersions();
  EXPECT_EQ(list.ItemCount(), 7) << "app 1100000004 has seven versions";
  EXPECT_EQ(list.GetItemText(7, 2), "7.0.4");
  EXPECT_EQ(C().historyHeading.Caption(), "【历史版本】C:\\運\\誠\\");
  const RECT again = WindowRect();
  EXPECT_EQ(again.left, before.left);
  EXPECT_EQ(again.right - again.left, 900);
}

TEST_F(MainWindowActionsTest, AHistoryViewWithoutASelectionLeavesTheFillingOneItsRows) {
  Search("history");
  Select(5);
  // While the rows of app 1100000004 are added, the menu's item is chosen
  // again with no row selected.
  bool asked = false;
  // The probe runs when kProbeMessage is handled, during the outer fill. It clears itself first so
  // it runs once, then asks again with no row selected. That nested call may only show its
  // message; the outer fill must still list all seven versions.
  probe = [&] {
    probe = nullptr;
    Select(0);
    WithMessageBox([this] { app->ShowHistoryVersions(); },
                   [&](HWND box) {
                     asked = true;
                     PostMessageW(box, WM_CLOSE, 0, 0);
                   });
  };
  // Queued before the call, so it is handled only if ShowHistoryVersions handles messages while it
  // works, which asked confirms.
  PostMessageW(handle, kProbeMessage, 0, 0);
  app->ShowHistoryVersions();
  EXPECT_TRUE(asked);
  EXPECT_EQ(C().historyList.ItemCount(), 7) << "every version of the app is listed";
}

// The history service never answers app 3: its request waits to its limit.
class HistoryWaitTest : public MainWindowActionsTest {
 protected:
  // Sets the history request's time limit, then points row 2's address cell at app 3 and selects
  // that row.
  void AskForApp3(std::chrono::milliseconds limit) {
    HttpGetLimits limits;
    limits.timeLimit = limit;
    app->SetHistoryLimits(limits);
    C().resultList.SetItemText(2, 6, "https://itunes.apple.com/cn/app/x/id3?mt=8");
    Select(2);
  }
};

TEST_F(HistoryWaitTest, TheWindowKeepsWorkingAndAnotherHistoryViewTakesTheList) {
  Search("history");
  const Text searchStatus = C().statusLine.Caption();
  const std::chrono::seconds limit(6);
  AskForApp3(limit);
  std::optional<std::chrono::steady_clock::duration> handledAfter;
  const auto start = std::chrono::steady_clock::now();
  // The probe stays set while it runs: clearing it would destroy the
  // closure that is running.
  probe = [&] {
    // The probe stays set, so this guard makes it act only the first time. It records when the
    // first message was handled, then starts a second view for row 5 from inside the first.
    if (handledAfter) return;
    handledAfter = std::chrono::steady_clock::now() - start;
    Select(5);
    app->ShowHistoryVersions();
  };
  PostMessageW(handle, kProbeMessage, 0, 0);
  app->ShowHistoryVersions();
  ASSERT_TRUE(handledAfter.has_value());
  // Under half the limit shows the message was handled while the first request was still waiting,
  // not after it gave up.
  EXPECT_LT(*handledAfter, limit / 2) << "no message was handled while the history was asked";
  EXPECT_EQ(C().historyList.ItemCount(), 7) << "the later view's rows stay";
  EXPECT_EQ(C().historyHeading.Caption(), "【历史版本】C:\\運\\誠\\");
  // The first view, overtaken by the second, must write no status when it ends.
  EXPECT_EQ(C().statusLine.Caption(), searchStatus) << "the view given up tells nothing";
}

// The program ends while the history is asked: the wait ends at once and
// the view, whose window is gone, returns without touching it.
TEST_F(HistoryWaitTest, ClosingTheWindowEndsTheWaitAtOnce) {
  Search("history");
  const std::chrono::seconds limit(20);
  AskForApp3(limit);
  bool closed = false;
  probe = [&] {
    if (closed) return;
    closed = true;
    // The window is destroyed and WM_QUIT posted from inside the wait. The view must return well
    // before the 20-second limit.
    DestroyWindow(handle);
    PostQuitMessage(0);
  };
  PostMessageW(handle, kProbeMessage, 0, 0);
  const auto start = std::chrono::steady_clock::now();
  app->ShowHistoryVersions();
  EXPECT_LT(std::chrono::steady_clock::now() - start, limit / 2);
  // The quit must still be waiting after the view returns, so the program's message loop ends.
  EXPECT_TRUE(TakeQuitMessage()) << "the quit is kept for the message loop";
}

TEST_F(MainWindowActionsTest, AFailedHistoryIsToldAndShowsNoRowsButNamesTheApp) {
  Search("history");
  const Text searchStatus = C().statusLine.Caption();
  Select(1);
  app->ShowHistoryVersions();
  ASSERT_EQ(C().historyList.ItemCount(), 3);
  // A good answer leaves the search's status untouched; the failure cases below are compared
  // against it.
  EXPECT_EQ(C().statusLine.Caption(), searchStatus) << "a good answer leaves the status";
  // App 3 is never answered: it is given up after a short deadline here.
  HttpGetLimits limits;
  limits.timeLimit = std::chrono::seconds(3);
  app->SetHistoryLimits(limits);
  const char* const failed = "历史版本查询出错，请重试！";
  const struct {
    const char* id;
    // The status line after the answer; nullptr: the search's is kept.
    const char* status;
  } cases[] = {
      {"500", failed},   // an error page
      {"404", failed},   // an error status
      {"1", failed},     // no "versions"
      {"4", failed},     // cut short
      {"3", "历史版本服务响应超时，请稍后重试！"},
      {"403", "历史版本服务繁忙，请稍等片刻再试！"},
      {"429", "历史版本服务繁忙，请稍等片刻再试！"},
      {"4291", "历史版本服务繁忙，请30秒后再试！"},
      {"2", nullptr},  // an app without earlier versions
  };
  // Each case resets the status line, points row 2 at the case's app ID and selects it. It then
  // expects an empty list, a heading that still names row 2's app, and the case's status, or the
  // search's status when status is nullptr.
  for (const auto& c : cases) {
    C().statusLine.Caption(searchStatus);
    C().resultList.SetItemText(2, 6, "https://itunes.apple.com/cn/app/x/id" + Text(c.id) + "?mt=8");
    Select(2);
    app->ShowHistoryVersions();
    EXPECT_EQ(C().historyList.ItemCount(), 0) << c.id;
    EXPECT_EQ(C().historyHeading.Caption(), "【历史版本】運動誠錦 繁體版") << c.id;
    EXPECT_EQ(C().statusLine.Caption(), c.status ? c.status : searchStatus) << c.id;
  }
}

TEST_F(MainWindowActionsTest, AGoodHistoryAfterAFailedOneGivesTheStatusLineBack) {
  Search("history");
  const Text searchStatus = C().statusLine.Caption();
  // Twice in a row: the second failure must not take the error for the
  // text it covers.
  for (const char* id : {"500", "4"}) {
    C().resultList.SetItemText(2, 6, "https://itunes.apple.com/cn/app/x/id" + Text(id) + "?mt=8");
    Select(2);
    app->ShowHistoryVersions();
    ASSERT_EQ(C().statusLine.Caption(), "历史版本查询出错，请重试！") << id;
  }
  // Row 1's app answers well, and that success must replace the error left by the failures.
  Select(1);
  app->ShowHistoryVersions();
  ASSERT_EQ(C().historyList.ItemCount(), 3);
  EXPECT_EQ(C().statusLine.Caption(), searchStatus) << "the retry succeeded";
}

TEST_F(MainWindowActionsTest, ARefusedHistoryConnectionIsTold) {
  Search("history");
  // The history service's base address is read from this variable. It is saved so it can be put
  // back, letting later tests reach the service again.
  const char* setting = std::getenv("ZORVANE_HISTORY_BASE");
  ASSERT_NE(setting, nullptr);
  const Text service = setting;
  // Port 1: nothing listens there, the connection is refused.
  _putenv_s("ZORVANE_HISTORY_BASE", "http://127.0.0.1:1");
  Select(1);
  app->ShowHistoryVersions();
  // Put back right after the call, before any check runs.
  _putenv_s("ZORVANE_HISTORY_BASE", service.c_str());
  EXPECT_EQ(C().historyList.ItemCount(), 0);
  EXPECT_EQ(C().statusLine.Caption(), "无法连接历史版本服务，请检查网络后重试！");
}

TEST_F(MainWindowActionsTest, CopyActionsPutTheirTextOnTheClipboardAsUnicode) {
  Search("history");
  Select(2);
  app->CopyStoreAddress();
  EXPECT_EQ(ClipboardWide(), L"https://itunes.apple.com/cn/app/app-1/id1100000001?mt=8");

  Select(2);
  app->ShowHistoryVersions();
  // History row 2 is the second version of the app in result row 2.
  C().historyList.SelectedIndex(2);
  app->CopyHistoryVersion();
  EXPECT_EQ(ClipboardWide(), L"2.0.1");
  app->CopyHistoryId();
  EXPECT_EQ(ClipboardWide(), L"810001001");

  // A Chinese cell survives the trip.
  C().historyList.SetItemText(2, 2, "版本二");
  app->CopyHistoryVersion();
  // The escapes name the same three characters as the GBK text set above, so a wrong code page
  // would show here.
  EXPECT_EQ(ClipboardWide(), L"\u7248\u672c\u4e8c");

  // Without a selection there is nothing to copy: the clipboard keeps what
  // the user had put there.
  MarkClipboard();
  C().historyList.SelectedIndex(0);
  app->CopyHistoryVersion();
  app->CopyHistoryId();
  C().resultList.SelectedIndex(0);
  app->CopyStoreAddress();
  // None of the three copy actions may write without a selection.
  EXPECT_EQ(ClipboardWide(), L"marker");
}

TEST_F(MainWindowActionsTest, TheWholeListPadsShortVersionsWithASecondTab) {
  Ex_ListView& list = C().historyList;
  for (const auto& [number, version, id] : std::vector<std::tuple<Text, Text, Text>>{
           {"1", "123456", "8001"}, {"2", "1234567", "8000"}}) {
    // Rows are added straight to the history list, with no search. AddItem returns the new row's
    // index for filling the other cells.
    const int row = list.AddItem(std::nullopt, number);
    list.SetItemText(row, 2, version);
    list.SetItemText(row, 3, id);
  }
  app->CopyHistoryList();
  EXPECT_EQ(ClipboardWide(), L"1\t|123456\t\t|8001\r\n2\t|1234567\t|8000\r\n");

  list.Clear();
  MarkClipboard();
  // An empty list must not write even an empty string.
  app->CopyHistoryList();
  EXPECT_EQ(ClipboardWide(), L"marker") << "an empty list leaves the clipboard alone";
}

TEST_F(MainWindowActionsTest, CopyItemsWithNothingToCopyAreDisabledAndKeepTheClipboard) {
  Search("history");
  // The menu orders are: for results, open page, copy address, history view, about; for history,
  // copy version, copy ID, copy whole list. Opening a page stays enabled with no row and then
  // opens nothing, and the whole-list copy stays enabled while the history list has rows.
  const struct {
    const char* what;
    // Selects (or not) what the menu would copy and shows it.
    std::function<void()> show;
    // The items expected enabled, in menu order.
    std::vector<bool> enabled;
  } cases[] = {
      {"history rows without a selection",
       [this] {
         Select(1);
         app->ShowHistoryVersions();
         C().historyList.SelectedIndex(0);
         RightClickBelowTheRows(C().historyList);
       },
       {false, false, true}},
      {"empty history list",
       [this] {
         C().historyList.Clear();
         RightClickBelowTheRows(C().historyList);
       },
       {false, false, false}},
      {"results without a row",
       [this] {
         C().resultList.Clear();
         ClickOn(C().resultList, true);
       },
       {true, false, true, true}},
  };
  for (const auto& c : cases) {
    MarkClipboard();
    std::vector<bool> enabled;
    WithMenu(c.show, [&](HWND popup) {
      const std::vector<Ex_MenuItem*> items = ControlsOf<Ex_MenuItem>(popup);
      // Disabled() returns 0 for an enabled item.
      for (Ex_MenuItem* item : items) enabled.push_back(item->Disabled() == 0);
      // Choosing a disabled copy item does nothing.
      for (std::size_t i = 0; i < items.size(); ++i) {
        // Only the items expected disabled are clicked; such a click must neither copy nor close
        // the menu.
        if (i < c.enabled.size() && !c.enabled[i]) ClickInside(popup, items[i]);
      }
      // The menu stays up: nothing was chosen.
      PostMessageW(popup, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(enabled, c.enabled) << c.what;
    // The marker shows that no disabled item wrote to the clipboard.
    EXPECT_EQ(ClipboardWide(), L"marker") << c.what;
  }
}

TEST_F(MainWindowActionsTest, AnAddressTheSystemCannotOpenIsTold) {
  // The opener records each address it gets and reports failure, so the app must tell the user
  // with a message box.
  app->SetAddressOpener([this](std::string_view address) {
    opened.emplace_back(address);
    return false;
  });
  Search("open");
  Select(1);
  Text told;
  WithMessageBox([this] { app->OpenStorePage(); },
                 [&](HWND box) {
                   for (Ex_Label* label : ControlsOf<Ex_Label>(box)) {
                     if (static_cast<Ex_Control*>(label) != Ex_Window::FromHandle(box)->Title())
                       told = label->Caption();
                   }
                   PostMessageW(box, WM_CLOSE, 0, 0);
                 });
  // The address was still handed over exactly once; only the opening failed.
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(told, "无法打开网页，请检查默认浏览器后重试！");
}

TEST_F(MainWindowActionsTest, OnlyWebAddressesAreOpened) {
  Search("open");
  struct Case {
    const char* address;
    bool opens;
    // What the open service receives, when not the address as it stands.
    const char* handedOn = nullptr;
  };
  const Case cases[] = {
      {"https://itunes.apple.com/cn/app/app-0/id1100000000?mt=8", true},
      {"HTTP://EXAMPLE.COM/", true},
      {"https://example.com/\" --new-window \"file:///C:/x", true,
       "https://example.com/%22%20--new-window%20%22file:///C:/x"},
      {"file:///C:/Windows/System32/calc.exe", false},
      {"C:\\Windows\\System32\\calc.exe", false},
      {"javascript:alert(1)", false},
      {"calc.exe", false},
      {"https://example.com/\r\nx", false},
  };
  for (const Case& c : cases) {
    opened.clear();
    // Column 6 of row 1 is the address cell, overwritten for each case.
    C().resultList.SetItemText(1, 6, c.address);
    Select(1);
    app->OpenStorePage();
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.address;
    if (c.opens && !opened.empty()) {
      // An accepted address reaches the opener as CommandLineSafeAddress gives it. Only the case
      // with quotes and spaces differs from its input.
      EXPECT_EQ(opened[0], c.handedOn ? c.handedOn : c.address);
    }
  }
  opened.clear();
  // With no row selected the action must hand nothing to the opener.
  C().resultList.SelectedIndex(0);
  app->OpenStorePage();
  EXPECT_TRUE(opened.empty()) << "no selection opens nothing";
}

TEST_F(MainWindowActionsTest, TheAboutBoxCopiesItsLinkOnlyWhenAsked) {
  const struct {
    Text button;
    std::optional<std::wstring> clipboard;
  } cases[] = {{"复制网址", Wide(kAboutLink)}, {"关闭", L"marker"}};
  for (const auto& c : cases) {
    MarkClipboard();
    std::vector<Text> captions;
    Text text;
    WithMessageBox([this] { app->ShowAbout(); },
                   [&](HWND box) {
                     for (Ex_Label* label : ControlsOf<Ex_Label>(box)) {
                       if (static_cast<Ex_Control*>(label) != Ex_Window::FromHandle(box)->Title())
                         text = label->Caption();
                     }
                     Ex_MsgBoxButton* chosen = nullptr;
                     for (Ex_MsgBoxButton* button : ControlsOf<Ex_MsgBoxButton>(box)) {
                       captions.push_back(button->Caption());
                       if (button->Caption() == c.button) chosen = button;
                     }
                     ASSERT_NE(chosen, nullptr);
                     ClickInside(box, chosen);
                   });
    // The about box has exactly two buttons, and its text is AboutText unchanged.
    EXPECT_EQ(captions.size(), 2u);
    EXPECT_EQ(text, AboutText());
    EXPECT_EQ(ClipboardWide(), c.clipboard) << c.button;
  }
}

TEST_F(MainWindowActionsTest, AMessageBoxKeepsTheWindowsInputFromASearchFillingBehindIt) {
  // EnterKeyword leaves the search waiting, so the message box opens while the results are still
  // to come.
  EnterKeyword("history");
  ASSERT_EQ(app->Search().State(), SearchState::kWaiting);
  Ex_ListView& list = C().resultList;
  const RectF b = list.Bounds();
  const LPARAM firstRow = MAKELPARAM(static_cast<int>(b.X + b.Width / 2),
                                     static_cast<int>(b.Y) + list.HeaderHeight() +
                                         list.RowHeight() / 2);
  WithMessageBox([this] { app->ShowHistoryVersions(); },
                 [&](HWND box) {
                   // A double click on the first row, queued for the window
                   // behind the box; the fill handles what is pending after
                   // each row it adds.
                   PostMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, firstRow);
                   // The press, release, double click and release reach the main window only if
                   // the box lets its input through.
                   PostMessageW(handle, WM_LBUTTONUP, 0, firstRow);
                   PostMessageW(handle, WM_LBUTTONDBLCLK, MK_LBUTTON, firstRow);
                   PostMessageW(handle, WM_LBUTTONUP, 0, firstRow);
                   // Ticking completes the search while the box is up, so the rows are added
                   // behind it and each pending message gets its chance.
                   Tick(kAnswerWaitTicks + 1);
                   EXPECT_EQ(app->Search().State(), SearchState::kIdle);
                   // The box must still be up after the fill; no queued input closed it.
                   EXPECT_TRUE(IsWindow(box));
                   PostMessageW(box, WM_CLOSE, 0, 0);
                 });
  EXPECT_GT(list.ItemCount(), 0);
  // No row is selected and no history was shown, so the queued double click never reached the
  // list. The window also keeps its width of 640.
  EXPECT_EQ(list.SelectedIndex(), 0);
  EXPECT_EQ(C().historyList.ItemCount(), 0);
  const RECT after = WindowRect();
  EXPECT_EQ(after.right - after.left, 640);
}

TEST_F(MainWindowActionsTest, TheResultListsMenuCopiesTheSelectedAddress) {
  Search("menu");
  Select(3);
  std::vector<Text> texts;
  WithMenu([this] { ClickOn(C().resultList, true); },
           [&](HWND popup) {
             texts = ItemTexts(popup);
             // Item 2 copies the selected row's address cell, column 6.
             ClickInside(popup, ControlsOf<Ex_MenuItem>(popup)[1]);
           });
  EXPECT_EQ(texts,
            (std::vector<Text>{"打开下载页面", "复制下载地址", "查看历史版本", "关于软件...."}));
  EXPECT_EQ(ClipboardWide(), Wide(C().resultList.GetItemText(C().resultList.SelectedIndex(), 6)));
}

TEST_F(MainWindowActionsTest, TheEmptyResultListStillHasItsMenu) {
  // Item 1 opens the page, which must do nothing when there are no rows.
  ChooseFromMenu([this] { ClickOn(C().resultList, true); }, 1);
  EXPECT_TRUE(opened.empty()) << "打开下载页面 without a row opens nothing";
}

TEST_F(MainWindowActionsTest, TheHistoryListsMenuCopiesTheWholeList) {
  Search("history");
  // The right click selects the row it is on.
  ChooseFromMenu([this] { ClickOnRow(C().resultList, 1, true); }, 3);
  EXPECT_EQ(C().resultList.SelectedIndex(), 1);
  ASSERT_EQ(C().historyList.ItemCount(), 3);
  std::vector<Text> texts;
  WithMenu([this] { ClickOn(C().historyList, true); },
           [&](HWND popup) {
             texts = ItemTexts(popup);
             // Item 3 of the history menu copies the whole list in HistoryListText's layout.
             ClickInside(popup, ControlsOf<Ex_MenuItem>(popup)[2]);
           });
  EXPECT_EQ(texts, (std::vector<Text>{"复制版本号", "复制 ID 号", "复制整列表"}));
  EXPECT_EQ(ClipboardWide(),
            L"1\t|1.0.0\t\t|810000000\r\n2\t|2.0.0\t\t|810001000\r\n3\t|3.0.0\t\t|"
            L"810002000\r\n");
}

TEST_F(MainWindowActionsTest, TheCaptionsMenuButtonOpensTheDownloadMenu) {
  Ex_CaptionButton* menuButton = nullptr;
  for (const auto& button : window.CaptionButtons()) {
    // The caption's menu button is the one flagged kCaptionMenu.
    if (button->ButtonFlag() == kCaptionMenu) menuButton = button.get();
  }
  ASSERT_NE(menuButton, nullptr);
  for (std::size_t link = 0; link < kDownloadLinks.size(); ++link) {
    std::vector<Text> texts;
    bool headingDisabled = false;
    opened.clear();
    WithMenu([&] { ClickOn(*menuButton); },
             [&](HWND popup) {
               texts = ItemTexts(popup);
               const auto items = ControlsOf<Ex_MenuItem>(popup);
               // Disabled() is 1 for the heading.
               headingDisabled = items[0]->Disabled() == 1;
               // The heading cannot be chosen; the link can.
               ClickInside(popup, items[0]);
               ClickInside(popup, items[link + 1]);
             });
    // Six items: the heading and one per download link, in kDownloadLinks order.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], "点击进入下载页面");
    EXPECT_EQ(texts[link + 1], kDownloadLinks[link].label);
    EXPECT_TRUE(headingDisabled);
    // Exactly the chosen link's address reaches the opener, once.
    EXPECT_EQ(opened, std::vector<Text>{Text(kDownloadLinks[link].address)});
  }
}

}  // namespace
