#include "ui/controls/menu.h"

#include <algorithm>
#include <optional>

#include "net/code_page.h"
#include "net/colour.h"
#include "net/message_pump.h"
#include "ui/controls/menu_item.h"
#include "ui/controls/menu_popup.h"
#include "ui/controls/popup_properties.h"
#include "ui/framework/input_hold.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

constexpr int kMinimumWidth = 50;
// Room beside an item's text: the icon gutter and the margins.
constexpr int kTextRoom = 50;
constexpr int kArrowRoom = 15;
// The popup's margin above the first item and below the last.
constexpr int kVerticalMargins = 16;

// The root popup of a running menu, or one of its sub-menus.
bool IsPartOfMenu(HWND window, HWND root) {
  return window && GetPropW(window, kMenuHostProperty) == root;
}

bool IsButtonPress(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

}  // namespace

void Ex_Menu::ShowAsSubmenu(HWND parentPopup) {
  Ex_Window* parent = Ex_Window::FromHandle(parentPopup);
  auto* opener = parent ? dynamic_cast<Ex_MenuItem*>(parent->Focus()) : nullptr;
  if (!opener) return;
  auto popup = std::make_unique<MenuPopup>();
  if (!popup->OpenSubmenu(*this, parentPopup, *opener)) return;
  opener->AdoptSubmenu(std::move(popup));
}

void Ex_Menu::Popup(HWND owner, int x, int y) {
  MenuPopup root;
  if (!root.OpenRoot(*this, owner, x, y)) return;
  const HWND window = root.Handle();
  std::optional<MSG> pressOutside;
  {
    // Keys and clicks for the owner are refused while the menu is up, also
    // when a loop other than this one (a long task handling its pending
    // messages) hands them over; the chosen item's routine, which runs
    // inside this loop once the menu is hidden, has the owner back.
    const HeldInput heldOwner(owner, window);
    // Input for windows outside the menu is dropped, except a button press,
    // which ends the menu and then goes where it was meant to, as the
    // system's menus let it.
    const auto outside = [window, &pressOutside](const MSG& message) {
      if (!IsInputMessage(message.message) || IsPartOfMenu(message.hwnd, window)) return false;
      if (IsButtonPress(message.message)) pressOutside = message;
      return true;
    };
    while (Ex_Window::FromHandle(window) == &root.Window()) {
      // An owner that went some other way than through its own destruction
      // (which takes its popups along) ends the menu too, and so does a quit.
      if ((owner && !IsWindow(owner)) || !HandleNextMessage(outside) || pressOutside) {
        DestroyWindow(window);
        break;
      }
    }
  }
  if (pressOutside) HandleQueuedMessage(*pressOutside);
}

int Ex_Menu::AddItem(const Text& text, std::span<const std::uint8_t> icon,
                     const MenuItemOptions& options) {
  return AddItemWide(ToWindowsWide(text, kCodePageGbk), icon, options);
}

int Ex_Menu::AddItemWide(std::wstring_view text, std::span<const std::uint8_t> icon,
                         const MenuItemOptions& options) {
  MenuItemRecord item;
  item.text = text;
  item.icon.assign(icon.begin(), icon.end());
  item.state = options.state;
  item.type = options.type;
  item.delivery = options.delivery;
  item.identifier = options.identifier;
  item.routine = options.routine;
  item.submenu = options.submenu;
  item.textColour = options.textColour.value_or(ColourToArgb(0x000000, 210));
  item.textEffect = options.textEffect;
  item.haloColour = options.haloColour;
  item.hoverColour = options.hoverColour.value_or(ColourToArgb(0xC68630, 230));
  items_.push_back(std::move(item));
  return ItemCount();
}

int Ex_Menu::RemoveItem(int index) {
  if (!IsValidIndex(index)) return 0;
  items_.erase(items_.begin() + (index - 1));
  return 1;
}

void Ex_Menu::Clear() {
  items_.clear();
}

MenuItemRecord* Ex_Menu::Find(int index) {
  return IsValidIndex(index) ? &items_[static_cast<size_t>(index - 1)] : nullptr;
}

int Ex_Menu::ItemState(int index, std::optional<int> state) {
  MenuItemRecord* item = Find(index);
  if (!item) return 0;
  if (state) item->state = *state;
  return item->state;
}

Text Ex_Menu::ItemText(int index, std::optional<Text> text) {
  std::optional<std::wstring> wide;
  if (text) wide = ToWindowsWide(*text, kCodePageGbk);
  return FromWindowsWide(ItemTextWide(index, wide), kCodePageGbk);
}

std::wstring Ex_Menu::ItemTextWide(int index, std::optional<std::wstring_view> text) {
  MenuItemRecord* item = Find(index);
  if (!item) return {};
  if (text) item->text = *text;
  return item->text;
}

Bytes Ex_Menu::ItemIcon(int index, std::optional<std::span<const std::uint8_t>> icon) {
  MenuItemRecord* item = Find(index);
  if (!item) return {};
  if (icon) item->icon.assign(icon->begin(), icon->end());
  return item->icon;
}

bool Ex_Menu::IsValidIndex(int index) const {
  return index >= 1 && index <= ItemCount();
}

void Ex_Menu::SetWidth(int width) {
  width_ = width;
}

void Ex_Menu::SetOnOpen(MenuOpenRoutine routine) {
  onOpen_ = std::move(routine);
}

void Ex_Menu::SetPainter(BackgroundPaintHook painter) {
  painter_ = std::move(painter);
}

SIZE Ex_Menu::PopupSize() const {
  int width = width_;
  if (width >= 1 && width < kMinimumWidth) width = kMinimumWidth;
  int height = kVerticalMargins;
  bool hasSubmenu = false;
  const WindowDc screen(nullptr);
  for (const MenuItemRecord& item : items_) {
    if (item.type == kMenuSubmenu) hasSubmenu = true;
    if (item.state == kMenuItemHidden) continue;
    if (item.type == kMenuSeparator) {
      height += Ex_MenuItem::kSeparatorHeight;
      continue;
    }
    height += Ex_MenuItem::kItemHeight;
    if (width_ != 0) continue;
    SIZE extent{};
    if (screen.get() && GetTextExtentPoint32W(screen.get(), item.text.c_str(),
                                              static_cast<int>(item.text.size()), &extent))
      width = std::max(width, static_cast<int>(extent.cx) + kTextRoom);
  }
  // A menu without texts still opens as a popup of its own.
  if (width == 0) width = kMinimumWidth;
  if (hasSubmenu) width += kArrowRoom;
  return SIZE{width, height};
}

void PaintMenuBackground(HWND, GpGraphics* graphics, int width, int height) {
  GdipGraphicsClear(graphics, 0);
  RectF panel(6, 6, static_cast<REAL>(width - 12), static_cast<REAL>(height - 12));
  FillRoundRect(graphics, panel, 4, ColourToArgb(0xFFFFFF, 234));
  // A soft shadow: each ring one pixel further out and fainter.
  const struct {
    float corner;
    int alpha;
  } rings[] = {{4, 125}, {7, 35}, {10, 15}, {13, 5}};
  for (const auto& ring : rings) {
    DrawRoundRect(graphics, panel, ring.corner, ColourToArgb(0x000000, ring.alpha));
    OffsetRect(-1, -1, 2, 2, panel);
  }
  const RectF gutter(8, 8, 24, static_cast<REAL>(height - 16));
  const Argb gutterColour = ColourToArgb(0xECE4D1, 254);
  FillRoundRect(graphics, gutter, 3, gutterColour);
  DrawRoundRect(graphics, gutter, 3, gutterColour);
}
