#pragma once
// A popup menu: a list of items shown as a drawn, layered popup window of
// the framework, one Ex_MenuItem control per item. Showing a root popup runs
// a modal message loop until the popup is gone. A chosen command goes to the
// owner window as WM_COMMAND with its identifier, or calls the routine the
// item holds; a sub-menu item opens another Ex_Menu beside its popup.
//
// The menu itself only holds the items; each showing creates its own
// windows and item controls (copies of the items) and destroys them when it
// closes.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/text_types.h"
#include "ui/framework/drawing.h"
#include "ui/framework/window.h"

class Ex_Menu;

// What a command item with delivery by call runs.
using MenuRoutine = std::function<void()>;
// Runs with the popup window and whether it is the root, once its items exist.
using MenuOpenRoutine = std::function<void(HWND popup, bool isRoot)>;

enum MenuItemState : int {
  kMenuItemNormal = 0,
  kMenuItemDisabled = -1,  // drawn, but never highlighted nor chosen
  kMenuItemChecked = 4,    // the tick replaces the icon
  kMenuItemHidden = 5,     // takes no room and gets no control
};
enum MenuItemType : int { kMenuCommand = 0, kMenuSeparator = 1, kMenuSubmenu = 2 };
enum MenuDelivery : int { kDeliverByCall = 0, kDeliverByCommand = 1 };

// One item, as the menu keeps it and as its control holds a copy.
struct MenuItemRecord {
  std::wstring text;  // '&' marks the mnemonic
  Bytes icon;         // an encoded image for the left gutter; empty: none
  int state = kMenuItemNormal;
  int type = kMenuCommand;
  int delivery = kDeliverByCall;
  int identifier = 0;          // the command of kDeliverByCommand
  MenuRoutine routine;         // run by kDeliverByCall
  Ex_Menu* submenu = nullptr;  // opened by kMenuSubmenu; must outlive the showing
  Argb textColour = 0;
  int textEffect = 0;
  Argb haloColour = 0;   // 0: picked from the text colour
  Argb hoverColour = 0;  // background of the highlighted item
};

// What AddItem takes besides text and icon; every field has its default.
struct MenuItemOptions {
  int state = kMenuItemNormal;
  int type = kMenuCommand;
  int delivery = kDeliverByCall;
  int identifier = 0;
  MenuRoutine routine;
  Ex_Menu* submenu = nullptr;
  std::optional<Argb> textColour;  // not given: black with alpha 210
  int textEffect = 0;
  Argb haloColour = 0;
  std::optional<Argb> hoverColour;  // not given: blue with alpha 230
};

class Ex_Menu {
 public:
  Ex_Menu() = default;
  Ex_Menu(const Ex_Menu&) = default;
  Ex_Menu& operator=(const Ex_Menu&) = default;
  ~Ex_Menu() = default;

  // Shows the menu beside the focused item of `parentPopup`, a popup of a
  // running menu; nothing when that popup has no focused item. Returns once
  // the sub-menu is shown: the root's loop serves it.
  void ShowAsSubmenu(HWND parentPopup);
  // Shows the menu as a root popup at the screen point (x, y), or at the
  // mouse when both are 0, and returns when the popup has closed.
  void Popup(HWND owner, int x = 0, int y = 0);
  // Appends an item; returns its index (from 1).
  int AddItem(const Text& text, std::span<const std::uint8_t> icon = {},
              const MenuItemOptions& options = {});
  int AddItemWide(std::wstring_view text, std::span<const std::uint8_t> icon = {},
                  const MenuItemOptions& options = {});
  // 1 when the index was valid, else 0.
  int RemoveItem(int index);
  void Clear();
  // Each reads, or sets and reads, one item's field; an invalid index
  // changes nothing and reads 0 or empty.
  int ItemState(int index, std::optional<int> state = std::nullopt);
  Text ItemText(int index, std::optional<Text> text = std::nullopt);
  std::wstring ItemTextWide(int index, std::optional<std::wstring_view> text = std::nullopt);
  Bytes ItemIcon(int index, std::optional<std::span<const std::uint8_t>> icon = std::nullopt);
  bool IsValidIndex(int index) const;
  // 0: as wide as the texts need; 1 to 49 are shown 50 wide.
  void SetWidth(int width);
  Ex_Menu* Handle() { return this; }
  void SetOnOpen(MenuOpenRoutine routine);
  // Paints the popup's background instead of the standard one.
  void SetPainter(BackgroundPaintHook painter);

  int ItemCount() const { return static_cast<int>(items_.size()); }
  const MenuItemRecord& Item(int index) const { return items_.at(static_cast<size_t>(index - 1)); }
  const std::vector<MenuItemRecord>& Items() const { return items_; }
  const MenuOpenRoutine& OnOpen() const { return onOpen_; }
  const BackgroundPaintHook& Painter() const { return painter_; }
  // The size of the popup window this menu shows as.
  SIZE PopupSize() const;

 private:
  MenuItemRecord* Find(int index);

  std::vector<MenuItemRecord> items_;
  int width_ = 0;
  MenuOpenRoutine onOpen_;
  BackgroundPaintHook painter_;
};

// The standard background of a popup of width × height.
void PaintMenuBackground(HWND window, Gdiplus::GpGraphics* graphics, int width, int height);
