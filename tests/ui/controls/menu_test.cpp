/*
 * Unit and interactive tests for the popup menu: its size rules, its item editing, its screen
 * placement, and its live behaviour under mouse, keyboard, timer and activation messages. The
 * tests without a fixture check PopupSize, item editing and the pure placement functions, without
 * showing a popup. MenuTest shows a menu through Run, which blocks in Popup while a scripted
 * lambda drives the popup by sending it messages. The fixture records the popups opened, the root
 * popup and every WM_COMMAND the owner sees. SubmenuTest adds a three-item menu whose first item
 * opens a two-item sub-menu.
 */
#include "ui/controls/menu.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "net/colour.h"
#include "tests/ui/controls/controls_window.h"
#include "tests/ui/controls/popup_script.h"
#include "ui/controls/button.h"
#include "ui/controls/edit_menu.h"
#include "ui/controls/menu_item.h"
#include "ui/controls/menu_placement.h"
#include "ui/controls/popup_properties.h"

namespace {

// Where the real pointer rests, away from every popup of these tests.
constexpr POINT kPointerAway{1270, 1010};
// Default screen point for a root popup, passed to Popup with the test window and to WorkAreaAt
// for the monitor whose work area is checked.
constexpr int kMenuX = 400, kMenuY = 300;

// Measures text with the screen DC's current font; the geometry cases expect the menu's automatic
// width to be this extent plus 50.
int TextExtent(const wchar_t* text) {
  const WindowDc screen(nullptr);
  SIZE extent{};
  GetTextExtentPoint32W(screen.get(), text, static_cast<int>(wcslen(text)), &extent);
  return extent.cx;
}

// An item that reports `identifier` as a WM_COMMAND to the owner, which the fixture's hook
// records.
MenuItemOptions Command(int identifier) {
  MenuItemOptions options;
  options.delivery = kDeliverByCommand;
  options.identifier = identifier;
  return options;
}
// An item whose routine is called when it is chosen; the tests check that no WM_COMMAND reaches
// the owner for such items.
MenuItemOptions Routine(MenuRoutine routine) {
  MenuItemOptions options;
  options.routine = std::move(routine);
  return options;
}
MenuItemOptions Separator() {
  MenuItemOptions options;
  options.type = kMenuSeparator;
  return options;
}
MenuItemOptions Submenu(Ex_Menu& menu) {
  MenuItemOptions options;
  options.type = kMenuSubmenu;
  options.submenu = &menu;
  return options;
}
// Takes the options by value, so it can add a state to a Command or Routine item already built.
MenuItemOptions WithState(MenuItemOptions options, int state) {
  options.state = state;
  return options;
}

// Outer window size, frame included, compared with PopupSize.
SIZE WindowSize(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// The item controls of a shown popup, in order.
std::vector<Ex_MenuItem*> ItemsOf(HWND popup) {
  std::vector<Ex_MenuItem*> items;
  Ex_Window* window = Ex_Window::FromHandle(popup);
  if (!window) return items;
  for (Ex_Control* c = window->FirstControl(); c; c = c->NextSibling())
    if (auto* item = dynamic_cast<Ex_MenuItem*>(c)) items.push_back(item);
  return items;
}

// Packs the control's centre with Point into an lParam for the synthetic mouse messages below, so
// hit-testing lands on that item.
LPARAM CentreOf(Ex_Control* control) {
  const RectF b = control->Bounds();
  return Point(static_cast<int>(b.X + b.Width / 2), static_cast<int>(b.Y + b.Height / 2));
}

class MenuTest : public ControlsTest {
 protected:
  // Parks the real cursor far from every popup so its position cannot hover an item, then records
  // each WM_COMMAND reaching the owner window.
  void SetUp() override {
    ControlsTest::SetUp();
    SetCursorPos(kPointerAway.x, kPointerAway.y);
    window.SetMessageHook([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message == WM_COMMAND) commands.push_back({message, wParam, lParam});
      return -1;
    });
  }

  // Records the popups `menu` opens, in order.
  void Track(Ex_Menu& menu) {
    // Replaces any earlier open callback on `menu`; root is set only for the popup opened as root,
    // and sub-menus only append to popups.
    menu.SetOnOpen([this](HWND popup, bool isRoot) {
      popups.push_back(popup);
      if (isRoot) root = popup;
    });
  }
  // Shows `menu` as a root popup at (x, y) of the test window and runs
  // `script` inside its loop; a popup the script leaves open is closed.
  void Run(Ex_Menu& menu, const std::function<void()>& script, int x = kMenuX, int y = kMenuY) {
    // Resets per-run state, since a test may call Run after an earlier popup or register menus
    // that reuse these fields.
    Track(menu);
    popups.clear();
    root = nullptr;
    // The loop gets a check on the root popup's visibility, the script, and a final step that
    // destroys the root popup.
    LoopScript loop([this] { return IsWindowVisible(root) != FALSE; },
                    [this, script] {
                      script();
                      // Posting rather than sending lets the menu's own loop close the popup, so
                      // Popup returns and returned becomes true.
                      if (IsWindow(root)) PostMessageW(root, WM_CLOSE, 0, 0);
                    },
                    [this] { DestroyWindow(root); });
    // Blocks until the menu's loop ends; everything the script checks happens inside this call.
    menu.Popup(hwnd, x, y);
    returned = true;
  }

  void Move(HWND popup, Ex_Control* item) { SendMessageW(popup, WM_MOUSEMOVE, 0, CentreOf(item)); }
  void ClickOn(HWND popup, Ex_Control* item) {
    SendMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(item));
    SendMessageW(popup, WM_LBUTTONUP, 0, CentreOf(item));
  }
  void KeyIn(HWND popup, WPARAM key) { SendMessageW(popup, WM_KEYDOWN, key, 0); }
  // The hover timer's tick, as the window delivers it.
  void Tick(HWND popup, Ex_Control* item) {
    // The timer identifier is the item's pointer, so the popup can tell which item the hover delay
    // was for.
    SendMessageW(popup, WM_TIMER, reinterpret_cast<WPARAM>(item), 0);
  }
  static bool Gone(HWND popup) { return !IsWindow(popup); }

  std::vector<Received> commands;
  std::vector<HWND> popups;
  HWND root = nullptr;
  bool returned = false;
};

TEST(MenuGeometry, SizesFollowTheItems) {
  StartFramework();
  Ex_Menu sub;
  const int extent = TextExtent(L"Open the file");
  const struct Case {
    const char* name;
    int width;
    std::vector<std::pair<const wchar_t*, MenuItemOptions>> items;
    SIZE expected;
  } cases[] = {
      {"a fixed width below 50 becomes 50", 30, {{L"Open the file", {}}}, {50, 16 + 22}},
      {"a fixed width stays", 200, {{L"Open the file", {}}}, {200, 38}},
      {"width 0 follows the text", 0, {{L"Open the file", {}}}, {extent + 50, 38}},
      {"a sub-menu item adds its arrow",
       0,
       {{L"Open the file", {}}, {L"x", Submenu(sub)}},
       {extent + 50 + 15, 16 + 2 * 22}},
      {"five items with one separator",
       100,
       {{L"a", {}}, {L"b", {}}, {L"", Separator()}, {L"c", {}}, {L"d", {}}},
       {100, 16 + 4 * 22 + 3}},
      {"a hidden item takes no room",
       0,
       {{L"a", {}}, {L"Open the file", WithState({}, kMenuItemHidden)}, {L"b", {}}},
       {std::max(TextExtent(L"a"), TextExtent(L"b")) + 50, 16 + 2 * 22}},
      {"an empty menu is still a popup", 0, {}, {50, 16}},
  };
  // PopupSize is computed from the items alone, so no popup window is created here.
  for (const Case& c : cases) {
    Ex_Menu menu;
    menu.SetWidth(c.width);
    for (const auto& [text, options] : c.items) menu.AddItemWide(text, {}, options);
    const SIZE size = menu.PopupSize();
    EXPECT_EQ(size.cx, c.expected.cx) << c.name;
    EXPECT_EQ(size.cy, c.expected.cy) << c.name;
  }
}

// Indices start at 1. The two-argument ItemState and ItemText set the value and return what is now
// stored, and the one-argument forms read it back.
TEST(MenuItems, AreEditedByIndexFromOne) {
  Ex_Menu menu;
  EXPECT_EQ(menu.AddItem("one"), 1);
  EXPECT_EQ(menu.AddItem("two", {}, Command(7)), 2);
  EXPECT_TRUE(menu.IsValidIndex(1));
  EXPECT_TRUE(menu.IsValidIndex(2));
  EXPECT_FALSE(menu.IsValidIndex(0));
  EXPECT_FALSE(menu.IsValidIndex(3));
  EXPECT_EQ(menu.ItemState(2, kMenuItemChecked), kMenuItemChecked);
  EXPECT_EQ(menu.ItemState(2), kMenuItemChecked);
  EXPECT_EQ(menu.ItemText(1, "first"), "first");
  EXPECT_EQ(menu.ItemTextWide(1), L"first");
  const std::vector<std::uint8_t> icon{1, 2, 3};
  EXPECT_EQ(menu.ItemIcon(1, icon), icon);
  // An invalid index changes nothing.
  EXPECT_EQ(menu.ItemState(3, 5), 0);
  // Index 0 is invalid, so nothing is set and an empty text comes back.
  EXPECT_EQ(menu.ItemText(0, "x"), "");
  EXPECT_EQ(menu.RemoveItem(3), 0);
  // RemoveItem returns 1 on success; the former item 2 then becomes index 1, keeping the
  // identifier and delivery it was given.
  EXPECT_EQ(menu.RemoveItem(1), 1);
  ASSERT_EQ(menu.ItemCount(), 1);
  EXPECT_EQ(menu.Item(1).identifier, 7);
  EXPECT_EQ(menu.Item(1).delivery, kDeliverByCommand);
  // Defaults an added item gets when no colours are passed.
  EXPECT_EQ(menu.Item(1).textColour, ColourToArgb(0x000000, 210));
  EXPECT_EQ(menu.Item(1).hoverColour, ColourToArgb(0xC68630, 230));
  menu.Clear();
  EXPECT_EQ(menu.ItemCount(), 0);
}

TEST(MenuPlacement, KeepsEveryPopupInsideAWorkAreaAwayFromTheOrigin) {
  // A work area that starts right of and below the screen's origin, as with
  // a taskbar on the left and at the top, or on a second monitor.
  const RECT area{100, 50, 1100, 850};
  const SIZE size{120, 100};
  const struct {
    const char* name;
    POINT at;
    POINT expected;
  } roots[] = {
      {"room everywhere", {500, 400}, {500, 400}},
      {"near the right edge: left of the point", {1050, 400}, {930, 400}},
      {"within the margin's slack: moved in, same side", {983, 400}, {980, 400}},
      {"near the bottom edge: above the point", {500, 800}, {500, 705}},
      {"right of the left edge's monitor", {60, 400}, {100, 400}},
      {"above the top edge", {500, 10}, {500, 50}},
      {"near the bottom-right corner", {1090, 840}, {970, 745}},
  };
  // With a 120×100 popup in the area 100..1100 × 50..850, a point at x 1050 overflows by 70, so
  // the popup flips left to 1050 − 120 = 930. At x 983 it overflows by only 3 and is shifted in to
  // 980 instead. At y 800 it flips up and lands at 705.
  for (const auto& c : roots) {
    const POINT origin = PlaceRootPopup(c.at, size, area);
    EXPECT_EQ(origin.x, c.expected.x) << c.name;
    EXPECT_EQ(origin.y, c.expected.y) << c.name;
  }
  // Flipped left but not fitting there either: at the left edge.
  const RECT narrow{100, 50, 250, 850};
  // Flipping from 200 gives 80, left of the area, so the popup is clamped to 100; from 240 the
  // flip gives 120, which fits.
  EXPECT_EQ(PlaceRootPopup({200, 400}, size, narrow).x, 100);
  EXPECT_EQ(PlaceRootPopup({240, 400}, size, narrow).x, 120);

  // The opening item's bounds inside its parent popup: 8 pixels in, 30 down, 22 high.
  const RectF opener(8, 30, 134, 22);
  const struct {
    const char* name;
    RECT parent;
    POINT expected;
    bool toLeft;
  } subs[] = {
      {"to the right, level with its item", {500, 300, 650, 450}, {640, 323}, false},
      {"near the right edge: to the left", {970, 300, 1090, 450}, {860, 323}, true},
      {"near the bottom edge: up from its item", {500, 750, 650, 850}, {640, 709}, false},
      {"above the top edge", {500, 40, 650, 190}, {640, 63}, false},
  };
  // To the right, x = parent.right − 10 = 640 and y = 300 + 30 − 7 = 323. Flipped left, x = 970 +
  // 10 − 120 = 860. Flipped up, the popup's bottom sits 7 below the item's bottom, 750 + 52 + 7 =
  // 809, so y = 709.
  for (const auto& c : subs) {
    const SubmenuPlacement place = PlaceSubmenu(c.parent, opener, size, area);
    EXPECT_EQ(place.origin.x, c.expected.x) << c.name;
    EXPECT_EQ(place.origin.y, c.expected.y) << c.name;
    EXPECT_EQ(place.toLeft, c.toLeft) << c.name;
  }
  // Neither side fits: inside the area all the same.
  const SubmenuPlacement squeezed = PlaceSubmenu({110, 300, 260, 450}, opener, size, narrow);
  EXPECT_GE(squeezed.origin.x, narrow.left);
  EXPECT_LE(squeezed.origin.x + size.cx, narrow.right);
}

TEST_F(MenuTest, APopupShowsItsItemsAndOpensLeftOfAPointNearTheRightEdge) {
  Ex_Menu menu;
  menu.AddItem("Open");
  menu.AddItem("Hidden", {}, WithState({}, kMenuItemHidden));
  menu.AddItem("", {}, Separator());
  menu.AddItem("Disabled", {}, WithState({}, kMenuItemDisabled));
  // The work area of the monitor holding the usual menu point; the popup is opened 10 pixels
  // inside its right edge.
  const RECT area = WorkAreaAt(POINT{kMenuX, kMenuY});
  const POINT at{area.right - 10, area.top + 100};
  RECT placed{};
  std::vector<Ex_MenuItem*> items;
  Run(
      menu,
      [&] {
        ASSERT_NE(root, nullptr);
        GetWindowRect(root, &placed);
        items = ItemsOf(root);
        // The hidden item creates no control, so only Open, the separator and Disabled remain.
        ASSERT_EQ(items.size(), 3u);
        const SIZE size = menu.PopupSize();
        EXPECT_EQ(WindowSize(root).cx, size.cx);
        EXPECT_EQ(WindowSize(root).cy, size.cy);
        // Items sit inside an 8-pixel margin, Open is 22 high, the separator is inset to x 33 and
        // is 3 high, and Disabled follows at 30 + 3.
        EXPECT_EQ(items[0]->Bounds().Y, 8);
        EXPECT_EQ(items[0]->Bounds().X, 8);
        EXPECT_EQ(items[0]->Bounds().Width, size.cx - 16);
        EXPECT_EQ(items[1]->Bounds().Y, 30);
        EXPECT_EQ(items[1]->Bounds().X, 33);
        EXPECT_EQ(items[1]->Bounds().Height, 3);
        EXPECT_EQ(items[2]->Bounds().Y, 33);
        EXPECT_EQ(items[2]->Disabled(), 1);
        EXPECT_EQ(items[0]->Disabled(), 0);
        wchar_t title[32] = {};
        GetWindowTextW(root, title, 32);
        EXPECT_STREQ(title, L"Re_DovizaRO_Menu");
        EXPECT_EQ(PopupFlags(root), kMenuPopupFlag);
        // A root popup's host property points to itself; test 413 shows a sub-menu's points to its
        // parent.
        EXPECT_EQ(GetPropW(root, kMenuHostProperty), root);
        EXPECT_TRUE(GetWindowLongPtrW(root, GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_EQ(GetWindow(root, GW_OWNER), hwnd);
      },
      at.x, at.y);
  EXPECT_TRUE(returned);
  // The popup opened to the left of the point, and stays within the work area on both sides.
  EXPECT_LT(placed.right, at.x + 1);
  EXPECT_LE(placed.right, area.right);
  EXPECT_GE(placed.left, area.left);
}

TEST_F(MenuTest, AnOverlongOrHugeMenuStaysInsideTheWorkArea) {
  // Twenty thousand characters make a text hundreds of thousands of pixels
  // wide; thousands of items a popup far taller than any screen.
  Text longText;
  // Each added literal is one wide character; 20000 of them make the text far wider than any work
  // area.
  for (int i = 0; i < 20000; ++i) longText += "长";
  const struct Case {
    const char* name;
    std::function<void(Ex_Menu&)> fill;
    int createdItems;  // -1: as many as fit the work area's height
  } cases[] = {
      {"an overlong text", [&](Ex_Menu& m) { m.AddItem(longText, {}, Command(1)); }, 1},
      {"an overlong text with a broken lead byte at its end",
       [&](Ex_Menu& m) { m.AddItem(longText + "\x81", {}, Command(1)); }, 1},
      {"five thousand items",
       [](Ex_Menu& m) {
         // Each item carries its own identifier, though none is chosen.
         for (int i = 0; i < 5000; ++i) m.AddItem("item", {}, Command(i));
       },
       -1},
      {"five thousand separators",
       [](Ex_Menu& m) {
         for (int i = 0; i < 5000; ++i) m.AddItem("", {}, Separator());
       },
       -1},
  };
  for (const Case& c : cases) {
    Ex_Menu menu;
    c.fill(menu);
    const RECT area = WorkAreaAt(POINT{kMenuX, kMenuY});
    RECT placed{};
    size_t created = 0;
    int lowest = 0;
    // The script reads the bounds of every created item and presses Up; no item is chosen, so
    // Run's posted WM_CLOSE ends the popup.
    Run(menu, [&] {
      GetWindowRect(root, &placed);
      const std::vector<Ex_MenuItem*> items = ItemsOf(root);
      created = items.size();
      for (Ex_MenuItem* item : items)
        lowest = std::max(lowest, static_cast<int>(item->Bounds().Y + item->Bounds().Height));
      // The keyboard still reaches the items that were made.
      const bool choosable = !items.empty() && !items[0]->IsSeparator();
      // Up with nothing highlighted moves to a choosable item, so focus is set exactly when the
      // first created item is not a separator.
      KeyIn(root, VK_UP);
      EXPECT_EQ(Ex_Window::FromHandle(root)->Focus() != nullptr, choosable) << c.name;
    });
    EXPECT_TRUE(returned) << c.name;
    EXPECT_GE(placed.left, area.left) << c.name;
    EXPECT_GE(placed.top, area.top) << c.name;
    EXPECT_LE(placed.right, area.right) << c.name;
    EXPECT_LE(placed.bottom, area.bottom) << c.name;
    // Every item made lies inside the popup, above its bottom margin.
    EXPECT_LE(lowest, placed.bottom - placed.top - 8) << c.name;
    // A single long item must still be created. Thousands of items must be cut to more than ten
    // but fewer than all 5000.
    if (c.createdItems >= 0) {
      EXPECT_EQ(created, static_cast<size_t>(c.createdItems)) << c.name;
    } else {
      EXPECT_GT(created, 10u) << c.name;
      EXPECT_LT(created, 5000u) << c.name;
    }
  }
}

// The outer item's routine opens a second menu, whose own loop runs inside the first menu's
// handling of the click.
TEST_F(MenuTest, ACommandMayOpenAnotherMenu) {
  int innerRuns = 0;
  HWND inner = nullptr;
  Ex_Menu second;
  second.AddItem("&b inner", {}, Routine([&] { ++innerRuns; }));
  second.SetOnOpen([&](HWND popup, bool) {
    inner = popup;
    // Typed once the popup runs its loop: chooses the item by its mnemonic.
    PostKey(popup, 'B');
  });
  Ex_Menu first;
  // Offset so the inner popup does not cover the outer one.
  first.AddItem("&a outer", {}, Routine([&] { second.Popup(hwnd, kMenuX + 50, kMenuY + 50); }));
  HWND outer = nullptr;
  Run(first, [&] {
    outer = root;
    ClickOn(root, ItemsOf(root)[0]);
  });
  EXPECT_TRUE(returned);
  EXPECT_EQ(innerRuns, 1);
  EXPECT_NE(inner, nullptr);
  // Both popups are destroyed by the time the outer Popup returns.
  EXPECT_FALSE(IsWindow(inner));
  EXPECT_FALSE(IsWindow(outer));
}

// Tests that deactivation towards a foreign popup closes this menu without choosing anything.
TEST_F(MenuTest, AnotherMenuComingToTheFrontClosesThisOne) {
  Ex_Menu other;
  other.AddItem("Other", {}, Command(2));
  HWND first = nullptr, otherPopup = nullptr;
  other.SetOnOpen([&](HWND popup, bool) {
    otherPopup = popup;
    // What the system tells this menu when the other one takes the front.
    SendMessageW(first, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(popup));
    PostKey(popup, VK_ESCAPE);
  });
  Ex_Menu menu;
  menu.AddItem("Item", {}, Command(1));
  Run(menu, [&] {
    first = root;
    // Opened over this menu, say by a timer of the program.
    other.Popup(hwnd, kMenuX + 200, kMenuY);
    // The first popup must close on its own once it has been told it lost activation.
    EXPECT_TRUE(PumpUntil([&] { return Gone(first); }));
  });
  EXPECT_NE(otherPopup, nullptr);
  EXPECT_FALSE(IsWindow(otherPopup));
  // Both menus ended without choosing, one by deactivation and one by Escape, so no command was
  // sent.
  EXPECT_TRUE(commands.empty());
}

// The menu holds the sub-menu item, a routine item and command 33. The sub-menu's two routine
// items count into innerRuns.
class SubmenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    sub.AddItem("Inner one", {}, Routine([this] { ++innerRuns; }));
    sub.AddItem("Inner two", {}, Routine([this] { ++innerRuns; }));
    Track(sub);
    menu.AddItem("Open", {}, Submenu(sub));
    menu.AddItem("Other", {}, Routine([this] { ++otherRuns; }));
    menu.AddItem("Third", {}, Command(33));
  }
  // The sub-menu currently open from the root popup, or null when none is open.
  HWND Sub() const { return OpenSubmenuOf(root); }

  Ex_Menu menu, sub;
  int innerRuns = 0, otherRuns = 0;
};

TEST_F(SubmenuTest, RestingOnASubmenuItemOpensItAndMovingOnClosesIt) {
  Run(menu, [&] {
    std::vector<Ex_MenuItem*> items = ItemsOf(root);
    ASSERT_EQ(items.size(), 3u);
    Move(root, items[0]);
    EXPECT_TRUE(items[0]->Hot());
    EXPECT_EQ(Sub(), nullptr);
    // Delivers the hover timer at once instead of waiting the half-second delay.
    Tick(root, items[0]);
    HWND opened = Sub();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(ItemsOf(opened).size(), 2u);
    // The root records which item opened the sub-menu, and the sub-menu records its host.
    EXPECT_EQ(GetPropW(root, kMenuOpenerProperty), items[0]);
    EXPECT_EQ(GetPropW(opened, kMenuHostProperty), root);
    EXPECT_EQ(Ex_Window::FromHandle(root)->Focus(), items[0]);
    // Beside its parent, level with its item.
    RECT parent{}, placed{};
    GetWindowRect(root, &parent);
    GetWindowRect(opened, &placed);
    // This matches the placement rule: 10 pixels of overlap on the right, and the top at the
    // opening item's Y of 8 minus 7.
    EXPECT_EQ(placed.left, parent.right - 10);
    EXPECT_EQ(placed.top, parent.top + 8 - 7);

    Move(root, items[1]);
    EXPECT_TRUE(items[1]->Hot());
    EXPECT_FALSE(items[0]->Hot());
    EXPECT_TRUE(IsWindow(opened));
    // A hover tick on a plain item closes the open sub-menu, but the window is destroyed
    // asynchronously.
    Tick(root, items[1]);
    EXPECT_EQ(Sub(), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return Gone(opened); }));
    EXPECT_TRUE(IsWindow(root));
  });
  // One root popup and one sub-menu were opened; Other was hovered but never chosen.
  EXPECT_EQ(popups.size(), 2u);
  EXPECT_EQ(otherRuns, 0);
}

// Uses the real timer; the 450 bound leaves room for GetTickCount's coarse steps.
TEST_F(SubmenuTest, TheHoverTimerFiresAfterHalfASecond) {
  Run(menu, [&] {
    std::vector<Ex_MenuItem*> items = ItemsOf(root);
    ASSERT_EQ(items.size(), 3u);
    const DWORD start = GetTickCount();
    Move(root, items[0]);
    ASSERT_TRUE(PumpUntil([&] { return Sub() != nullptr; }));
    EXPECT_GE(GetTickCount() - start, 450u);
  });
}

TEST_F(SubmenuTest, BackInTheSubmenuItsItemIsHighlightedAgain) {
  Run(menu, [&] {
    std::vector<Ex_MenuItem*> items = ItemsOf(root);
    ASSERT_EQ(items.size(), 3u);
    // A click on a sub-menu item opens it at once, without the hover delay.
    ClickOn(root, items[0]);
    HWND opened = Sub();
    ASSERT_NE(opened, nullptr);
    // On the way to the sub-menu the mouse crosses another item.
    Move(root, items[1]);
    EXPECT_FALSE(items[0]->Hot());
    RECT placed{};
    GetWindowRect(opened, &placed);
    // The real cursor rests inside the sub-menu when the tick for the crossed item arrives, so the
    // sub-menu must stay open.
    SetCursorPos(placed.left + 20, placed.top + 20);
    Tick(root, items[1]);
    // Parks the cursor again so it cannot affect the checks that follow.
    SetCursorPos(kPointerAway.x, kPointerAway.y);
    EXPECT_EQ(Sub(), opened);
    // The item that opened the sub-menu takes the highlight back.
    EXPECT_EQ(Ex_Window::FromHandle(root)->Focus(), items[0]);
  });
}

TEST_F(SubmenuTest, EscapeInASubmenuClosesOnlyTheSubmenu) {
  Run(menu, [&] {
    std::vector<Ex_MenuItem*> items = ItemsOf(root);
    ASSERT_EQ(items.size(), 3u);
    ClickOn(root, items[0]);
    HWND opened = Sub();
    ASSERT_NE(opened, nullptr);
    KeyIn(opened, VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return Gone(opened); }));
    // Drains what the sub-menu's closing posted, before checking that the root survived it.
    Pump();
    EXPECT_TRUE(IsWindow(root));
    EXPECT_EQ(Sub(), nullptr);
    // A second Escape, now in the root, ends the whole menu.
    KeyIn(root, VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return Gone(root); }));
  });
  EXPECT_EQ(innerRuns + otherRuns, 0);
  EXPECT_TRUE(commands.empty());
}

TEST_F(SubmenuTest, ItsOwnSubmenuComingToTheFrontKeepsTheChainOpen) {
  Run(menu, [&] {
    std::vector<Ex_MenuItem*> items = ItemsOf(root);
    ASSERT_EQ(items.size(), 3u);
    ClickOn(root, items[0]);
    HWND opened = Sub();
    ASSERT_NE(opened, nullptr);
    // Activation moving to the root's own sub-menu, unlike the foreign popup in test 373, must not
    // close the chain.
    SendMessageW(root, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(opened));
    Pump();
    EXPECT_TRUE(IsWindow(root));
    EXPECT_EQ(Sub(), opened);
  });
}

TEST_F(SubmenuTest, ACommandInASubmenuClosesTheWholeChain) {
  Run(menu, [&] {
    std::vector<Ex_MenuItem*> items = ItemsOf(root);
    ASSERT_EQ(items.size(), 3u);
    ClickOn(root, items[0]);
    HWND opened = Sub();
    ASSERT_NE(opened, nullptr);
    // The routine runs during the click itself, before the popups are gone.
    ClickOn(opened, ItemsOf(opened)[1]);
    EXPECT_EQ(innerRuns, 1);
    EXPECT_TRUE(PumpUntil([&] { return Gone(root) && Gone(opened); }));
  });
  EXPECT_EQ(innerRuns, 1);
}

TEST_F(SubmenuTest, TheKeyboardMovesOverEnabledItemsAndOpensAndClosesSubmenus) {
  menu.AddItem("", {}, Separator());
  menu.AddItem("Disabled", {}, WithState(Routine([this] { otherRuns += 100; }), kMenuItemDisabled));
  Run(menu, [&] {
    std::vector<Ex_MenuItem*> items = ItemsOf(root);
    ASSERT_EQ(items.size(), 5u);
    Ex_Window* popup = Ex_Window::FromHandle(root);
    auto highlighted = [&] { return popup->Focus(); };
    // The keyboard's keys go to the popup.
    EXPECT_EQ(GetFocus(), root);
    // The first Down with nothing highlighted picks the first item.
    KeyIn(root, VK_DOWN);
    EXPECT_EQ(highlighted(), items[0]);
    EXPECT_TRUE(items[0]->Hot());
    KeyIn(root, VK_DOWN);
    EXPECT_EQ(highlighted(), items[1]);
    EXPECT_FALSE(items[0]->Hot());
    KeyIn(root, VK_DOWN);
    EXPECT_EQ(highlighted(), items[2]);
    // Past the separator and the disabled item, round to the first.
    KeyIn(root, VK_DOWN);
    EXPECT_EQ(highlighted(), items[0]);
    KeyIn(root, VK_UP);
    EXPECT_EQ(highlighted(), items[2]);
    KeyIn(root, VK_UP);
    KeyIn(root, VK_UP);
    EXPECT_EQ(highlighted(), items[0]);

    // Right opens the sub-menu, highlights its first item and moves keyboard focus to the
    // sub-menu.
    KeyIn(root, VK_RIGHT);
    HWND opened = Sub();
    ASSERT_NE(opened, nullptr);
    std::vector<Ex_MenuItem*> inner = ItemsOf(opened);
    EXPECT_EQ(GetFocus(), opened);
    EXPECT_EQ(Ex_Window::FromHandle(opened)->Focus(), inner[0]);
    KeyIn(opened, VK_DOWN);
    EXPECT_EQ(Ex_Window::FromHandle(opened)->Focus(), inner[1]);
    // Left in a sub-menu closes only it; focus and highlight return to the root and its opening
    // item.
    KeyIn(opened, VK_LEFT);
    ASSERT_TRUE(PumpUntil([&] { return Gone(opened); }));
    EXPECT_TRUE(IsWindow(root));
    EXPECT_EQ(GetFocus(), root);
    EXPECT_EQ(highlighted(), items[0]);
    // Left in the root popup closes nothing.
    KeyIn(root, VK_LEFT);
    Pump();
    EXPECT_TRUE(IsWindow(root));

    // Down from Open reaches Other, and Return runs its routine once.
    KeyIn(root, VK_DOWN);
    KeyIn(root, VK_RETURN);
    EXPECT_EQ(otherRuns, 1);
  });
  EXPECT_EQ(otherRuns, 1);
}

TEST_F(SubmenuTest, SpaceRunsTheHighlightedItem) {
  Run(menu, [&] {
    // Up with nothing highlighted wraps to the last enabled item, Third, so Space sends its
    // command 33.
    KeyIn(root, VK_UP);
    KeyIn(root, VK_SPACE);
  });
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, 33u);
}

// The control under the mouse when the menu opens becomes the command's target. It is stored on
// the popup, made the window's focus, and passed as the WM_COMMAND lParam.
TEST_F(MenuTest, ACommandReachesTheOwnerAndItsControlUnderTheMouse) {
  TestControl target;
  target.Create(hwnd, RectF(20, 20, 60, 30), 2, true);
  // The mouse move makes target the window's hover control, which Popup then takes up.
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, Point(40, 30));
  ASSERT_EQ(window.Hover(), &target);
  Ex_Menu menu;
  menu.AddItem("Copy", {}, Command(67));
  menu.AddItem("Paste", {}, Command(86));
  Run(menu, [&] {
    EXPECT_EQ(GetPropW(root, kMenuEventProperty), &target);
    EXPECT_EQ(window.Focus(), &target);
    ClickOn(root, ItemsOf(root)[1]);
    EXPECT_TRUE(PumpUntil([&] { return Gone(root); }));
  });
  EXPECT_TRUE(returned);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, 86u);
  EXPECT_EQ(commands[0].lParam, reinterpret_cast<LPARAM>(&target));
  // The window passes the command to its focus.
  ASSERT_NE(target.Last(WM_COMMAND), nullptr);
  EXPECT_EQ(target.Last(WM_COMMAND)->wParam, 86u);
}

TEST_F(MenuTest, ARoutineItemIsCalledOnceAndTheMenuCloses) {
  int runs = 0;
  Ex_Menu menu;
  menu.AddItem("Run", {}, Routine([&] { ++runs; }));
  Run(menu, [&] {
    // The routine has already run when the click returns, and closing must not run it a second
    // time.
    ClickOn(root, ItemsOf(root)[0]);
    EXPECT_EQ(runs, 1);
  });
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(commands.empty());
}

TEST_F(MenuTest, ADisabledItemNeverHighlightsNorDelivers) {
  int runs = 0;
  Ex_Menu menu;
  menu.AddItem("Enabled", {}, Command(1));
  menu.AddItem("&Disabled", {}, WithState(Routine([&] { ++runs; }), kMenuItemDisabled));
  menu.AddItem("D&isabled command", {}, WithState(Command(2), kMenuItemDisabled));
  Run(menu, [&] {
    std::vector<Ex_MenuItem*> items = ItemsOf(root);
    ASSERT_EQ(items.size(), 3u);
    // Mouse movement, a click and a hover tick each leave a disabled item unlit and unchosen.
    for (Ex_MenuItem* item : {items[1], items[2]}) {
      Move(root, item);
      EXPECT_FALSE(item->Hot());
      ClickOn(root, item);
      Tick(root, item);
    }
    // The mnemonics d and i both belong to disabled items, so neither closes the menu.
    SendMessageW(root, WM_SYSCHAR, 'd', 0);
    SendMessageW(root, WM_CHAR, 'i', 0);
    Pump();
    EXPECT_TRUE(IsWindow(root));
    KeyIn(root, VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return Gone(root); }));
  });
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(commands.empty());
}

TEST_F(MenuTest, MnemonicsMatchTheTypedCharacterNotTheKeyCode) {
  Ex_Menu menu;
  // F1 is 0x70, 'p'; keypad 1 is 0x61, 'a'.
  menu.AddItem("&paste", {}, Command(1));
  menu.AddItem("&apply", {}, Command(2));
  menu.AddItem("&Copy", {}, Command(3));
  Run(menu, [&] {
    // Neither key types a character that matches a mnemonic, so no item is chosen.
    PostKey(root, VK_F1);
    PostKey(root, VK_NUMPAD1);
    Pump();
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(IsWindow(root));
    // C matches the mnemonic of &Copy and ends the menu with command 3.
    PostKey(root, 'C');
    EXPECT_TRUE(PumpUntil([&] { return Gone(root); }));
  });
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, 3u);
}

TEST_F(MenuTest, TheProgramsQuitEndsTheMenuAndReachesTheProgramsLoop) {
  Ex_Menu menu;
  menu.AddItem("Item", {}, Command(1));
  HWND shown = nullptr;
  Run(menu, [&] {
    shown = root;
    // The quit is posted from inside the menu's loop; the menu must end and still leave a WM_QUIT
    // for the outer loop.
    PostQuitMessage(7);
  });
  EXPECT_TRUE(returned);
  EXPECT_FALSE(IsWindow(shown));
  MSG message{};
  bool quit = false;
  const DWORD start = GetTickCount();
  // Dispatches other pending messages for up to ten seconds until the WM_QUIT left for the
  // program's loop shows up.
  while (!quit && GetTickCount() - start < 10000) {
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) continue;
    if (message.message == WM_QUIT)
      quit = true;
    else
      DispatchMessageW(&message);
  }
  ASSERT_TRUE(quit);
  EXPECT_EQ(message.wParam, 7u);
}

TEST_F(MenuTest, ClosingTheOwnerEndsTheMenuFirst) {
  Ex_Menu menu;
  menu.AddItem("Item", {}, Command(1));
  HWND shown = nullptr;
  bool menuGoneBeforeOwner = false;
  // Replaces SetUp's hook, so commands are not recorded in this test.
  window.SetMessageHook([&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    // Records, as the owner is destroyed, whether the popup was already gone.
    if (message == WM_DESTROY) menuGoneBeforeOwner = !IsWindow(shown);
    return -1;
  });
  Run(menu, [&] {
    shown = root;
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
  });
  EXPECT_TRUE(returned);
  EXPECT_FALSE(IsWindow(shown));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(menuGoneBeforeOwner);
}

TEST_F(MenuTest, TheOwnerTakesNoInputWhileUpAndAPressOutsideEndsItThenArrives) {
  Ex_Button button;
  button.Create(hwnd, 20, 20, 80, 30, "under", {});
  int clicks = 0;
  // CountClicks increments clicks each time the button reports a click.
  CountClicks(button, clicks);
  window.SetFocusControl(&button, true);
  Ex_Menu menu;
  menu.AddItem("Item", {}, Command(1));
  HWND shown = nullptr;
  Run(menu, [&] {
    shown = root;
    // Keys and clicks for the owner, handled by a loop that is not the
    // menu's own (a long task handling what is pending).
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(60, 35));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, Point(60, 35));
    PostKey(hwnd, VK_RETURN);
    // This Pump is a loop other than the menu's, and the owner must ignore what it dispatches.
    Pump();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(IsWindow(root));
    // Left to the menu's loop, a press on the owner ends the menu and then
    // reaches the owner, and so does its release.
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(60, 35));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, Point(60, 35));
  });
  EXPECT_TRUE(returned);
  EXPECT_FALSE(IsWindow(shown));
  // Dispatches the press and release that reached the owner after the menu ended, so the button
  // counts exactly one click.
  Pump();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(commands.empty());
}

TEST_F(MenuTest, AnItemsRoutineHasTheOwnerTakingInputAgain) {
  // A routine may wait for a long time (a history view asking its service)
  // inside the menu's loop; the window must go on working meanwhile.
  Ex_Button button;
  button.Create(hwnd, 20, 20, 80, 30, "under", {});
  int clicks = 0;
  CountClicks(button, clicks);
  Ex_Menu menu;
  // The click at (60, 35) lands on the button, and must be handled while the routine runs inside
  // the menu's loop.
  menu.AddItem("Run", {}, Routine([&] { Click(60, 35); }));
  Run(menu, [&] { ClickOn(root, ItemsOf(root)[0]); });
  EXPECT_TRUE(returned);
  EXPECT_EQ(clicks, 1);
}

TEST_F(MenuTest, TheHighlightedItemIsDrawnInItsHoverColour) {
  Ex_Menu menu;
  menu.AddItem("Plain", {}, Command(1));
  MenuItemOptions checked = Command(2);
  checked.state = kMenuItemChecked;
  menu.AddItem("Checked", {}, checked);
  Run(menu, [&] {
    std::vector<Ex_MenuItem*> items = ItemsOf(root);
    ASSERT_EQ(items.size(), 2u);
    // A pixel near the item's right end, vertically centred in its 22-pixel height.
    const int x = items[0]->Width() - 4;
    // Before the highlight this pixel is fully transparent.
    EXPECT_EQ(Alpha(PixelOf(*items[0], x, 11)), 0);
    Move(root, items[0]);
    const Gdiplus::ARGB lit = PixelOf(*items[0], x, 11);
    // The lit pixel matches hoverColour ColourToArgb(0xC68630, 230): red 0x30, green 0x86, blue
    // 0xC6, alpha 230.
    EXPECT_NEAR(Red(lit), 0x30, 3);
    EXPECT_NEAR(Green(lit), 0x86, 3);
    EXPECT_NEAR(Blue(lit), 0xC6, 3);
    EXPECT_NEAR(Alpha(lit), 230, 3);
    // The tick of the checked item fills its icon cell; the plain one has none.
    EXPECT_FALSE(Find(*items[1], IsInked).Empty());
    const PixelBox tick = Find(*items[1], [](Gdiplus::ARGB p) { return Alpha(p) > 60; });
    EXPECT_LT(tick.left, 22);
    // The popup's background: the icon gutter in its colour.
    const std::uint32_t gutter = Ex_Window::FromHandle(root)->BackBuffer().Pixel(12, 45);
    EXPECT_TRUE(PixelNear(gutter, 0xFED0E3EB, 3));
  });
}

TEST_F(MenuTest, TheEditMenuHoldsItsFourCommands) {
  Ex_Menu& edit = EditContextMenu();
  // EditContextMenu returns the same shared menu each time.
  EXPECT_EQ(&edit, &EditContextMenu());
  ASSERT_EQ(edit.ItemCount(), 5);
  const struct {
    const char* text;
    int type, identifier;
  } expected[] = {{"剪切(&T)", kMenuCommand, 88},
                  {"复制(&C)", kMenuCommand, 67},
                  {"粘贴(&P)", kMenuCommand, 86},
                  {"", kMenuSeparator, 0},
                  {"全部选择(&A)", kMenuCommand, 65}};
  // Items are indexed from 1, so expected[i − 1] matches item i.
  for (int i = 1; i <= 5; ++i) {
    const auto& e = expected[i - 1];
    EXPECT_EQ(edit.ItemText(i), e.text) << i;
    EXPECT_EQ(edit.Item(i).type, e.type) << i;
    EXPECT_EQ(edit.Item(i).identifier, e.identifier) << i;
    if (e.type == kMenuCommand) {
      EXPECT_EQ(edit.Item(i).delivery, kDeliverByCommand) << i;
    }
    EXPECT_EQ(edit.Item(i).state, kMenuItemNormal) << i;
  }
  // Typing c matches the (&C) item, so the owner receives kEditCopy.
  Run(edit, [&] { SendMessageW(root, WM_CHAR, 'c', 0); });
  // Track left a callback on the shared menu that captures this fixture; it is removed so later
  // uses of the menu do not reach a destroyed test.
  edit.SetOnOpen(nullptr);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, static_cast<WPARAM>(kEditCopy));
}

}  // namespace
