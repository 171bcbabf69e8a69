/*
 * Ex_MenuItem is one item control inside a popup menu window: it keeps its record, a decoded icon
 * and a no-wrap text format, and paints itself lit or unlit. Framework messages drive it: the
 * mouse entering lights it and starts a 500 ms one-shot timer, and the timer or a click runs
 * CheckHover. CheckHover either keeps, refocuses or closes the sub-menu already open beside the
 * popup, rechecking every 300 ms, or opens this item's own sub-menu. Choosing a command item hides
 * and closes the whole chain of popups and then delivers it. Popups share state through window
 * properties: the open sub-menu, the item that opened it, the root popup and the control given
 * with commands.
 */
#include "ui/controls/menu_item.h"

#include "net/colour.h"
#include "ui/controls/menu_popup.h"
#include "ui/controls/popup_properties.h"
#include "ui/controls/text_control.h"
#include "ui/controls/text_style.h"
#include "ui/framework/embedded_images.h"
#include "ui/framework/framework.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/images.h"
#include "ui/framework/paint.h"
#include "ui/framework/text_drawing.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// How long the mouse rests on an item before its sub-menu opens, and how
// often a sub-menu that the mouse has left is checked again.
constexpr UINT kHoverDelay = 500;
constexpr UINT kRecheckDelay = 300;
// The text starts right of the icon gutter; a sub-menu item keeps room for
// its arrow.
constexpr float kTextIndent = 30;
constexpr float kArrowRoom = 12;
// The icon or tick is drawn clipped to this 20 by 20 cell, which lies inside the 30 pixel text
// indent.
const RectF kIconCell(2, 1, 20, 20);

// The tick of a checked item, decoded on first use and kept for the life of
// the process.
GpBitmap* TickImage() {
  static GdiplusBitmap tick = LoadBitmapFromBytes(embedded_images::MenuCheckMarkPng(), false);
  return tick.get();
}

// The top byte is the alpha; it is multiplied and truncated, so alpha 255 with factor 0.82 becomes
// 209 while the colour bytes stay unchanged.
Argb ScaleAlpha(Argb colour, double factor) {
  const auto alpha = static_cast<Argb>((colour >> 24) * factor);
  return (colour & 0x00FFFFFFu) | (alpha << 24);
}

// The triangle is filled and then outlined with the same colour at 80% alpha; it draws nothing if
// the path cannot be made, and the owning wrapper frees the path on every exit.
void FillTriangle(GpGraphics* graphics, const PointF (&points)[3], Argb colour) {
  GpPath* path = nullptr;
  if (GdipCreatePath(FillModeAlternate, &path) != Ok) return;
  GdiplusPath owned(path);
  GdipAddPathPolygon(path, points, 3);
  GdiplusBrush brush = ::SolidBrush(colour);
  GdiplusPen pen = MakePen(ScaleAlpha(colour, 0.8));
  if (brush) GdipFillPath(graphics, brush.get(), path);
  if (pen) GdipDrawPath(graphics, pen.get(), path);
}

}  // namespace

// A stale property is ignored: the handle counts only while it is a live window flagged as a menu
// popup.
HWND OpenSubmenuOf(HWND popup) {
  auto sub = static_cast<HWND>(GetPropW(popup, kMenuSubProperty));
  if (!sub || !IsWindow(sub) || PopupFlags(sub) != kMenuPopupFlag) return nullptr;
  return sub;
}

// The sub-menu is looked up before the property is removed; it closes later, when its posted
// WM_CLOSE is handled.
void CloseSubmenuOf(HWND popup) {
  HWND sub = OpenSubmenuOf(popup);
  // In front first, so that the chain keeps the activation.
  SetForegroundWindow(popup);
  RemovePropW(popup, kMenuSubProperty);
  if (sub) PostMessageW(sub, WM_CLOSE, 0, 0);
}

Ex_MenuItem::Ex_MenuItem() = default;

Ex_MenuItem::~Ex_MenuItem() {
  Destroy();
}

Ex_Control* Ex_MenuItem::Create(HWND parent, int left, int top, int width, int height,
                                const MenuItemRecord& item, bool visible) {
  // Calling Create a second time returns the existing control and ignores the new record.
  if (Handle()) return Handle();
  item_ = item;
  icon_ = LoadBitmapFromBytes(item_.icon, false);
  GpStringFormat* format = nullptr;
  if (GdipCreateStringFormat(StringFormatFlagsNoWrap, LANG_NEUTRAL, &format) == Ok) {
    format_.reset(format);
    GdipSetStringFormatAlign(format, StringAlignmentNear);
    GdipSetStringFormatTrimming(format, StringTrimmingEllipsisCharacter);
    // An '&' in the text is not drawn; the character after it is underlined instead.
    GdipSetStringFormatHotkeyPrefix(format, HotkeyPrefixShow);
  }
  hot_ = false;
  return Ex_Control::Create(parent, MakeRect(left, top, width, height), kKind, visible);
}

// With no record this only returns the current one; a new record also re-decodes the icon and
// re-registers its mnemonic with the host window if there is one.
const MenuItemRecord& Ex_MenuItem::Item(std::optional<MenuItemRecord> item) {
  if (item) {
    item_ = std::move(*item);
    icon_ = LoadBitmapFromBytes(item_.icon, false);
    if (HostWindow())
      SendMessageW(HostWindow(), kMsgSetMnemonic, ControlParam(this),
                   static_cast<LPARAM>(MnemonicCharacter(item_.text)));
    Redraw();
  }
  return item_;
}

void Ex_MenuItem::AdoptSubmenu(std::unique_ptr<MenuPopup> popup) {
  submenu_ = std::move(popup);
}

bool Ex_MenuItem::HoldsFocus() const {
  return WindowObject() && WindowObject()->Focus() == this;
}

LRESULT Ex_MenuItem::HandleMessage(UINT message, WPARAM, LPARAM) {
  switch (message) {
    case kMsgCreated:
      SendMessageW(HostWindow(), kMsgSetMnemonic, ControlParam(this),
                   static_cast<LPARAM>(MnemonicCharacter(item_.text)));
      break;
    case kMsgDestroying:
      // The sub-menu's popup stays: its frames may still be running.
      item_ = MenuItemRecord{};
      format_.reset();
      icon_.reset();
      break;
    case kMsgPaint:
      Paint(hot_);
      break;
    // Stopping first makes the timer one-shot; CheckHover restarts it at 300 ms while a sub-menu
    // stays open.
    case WM_TIMER:
      StopTimer();
      HoverTimeout(false);
      break;
    case WM_MOUSEMOVE:
      // The keyboard took the highlight away; the mouse takes it back.
      if (!hot_) OnMouseEntered();
      break;
    case kMsgMouseEntered:
      OnMouseEntered();
      break;
    case kMsgMouseLeft:
      Paint(false);
      break;
    case kMsgFocusGained:
      Paint(true);
      break;
    case kMsgFocusLost:
      // The item stays lit after losing focus only while the mouse is still over it.
      Paint(WindowObject() && WindowObject()->Hover() == this);
      break;
    case kMsgClick:
      OnClick();
      break;
    default:
      break;
  }
  return -1;
}

// Whatever control held the focus, such as a keyboard-highlighted item or a sub-menu's opener,
// loses it and is told the mouse left so that it repaints unlit.
void Ex_MenuItem::OnMouseEntered() {
  Ex_Window* window = WindowObject();
  if (!window) return;
  if (Ex_Control* focus = window->Focus()) {
    window->ClearFocus();
    DispatchToControl(focus, kMsgMouseLeft, 0, 0);
  }
  Paint(true);
  StartTimer(kHoverDelay);
}

void Ex_MenuItem::OnClick() {
  switch (item_.type) {
    case kMenuSeparator:
      return;
    case kMenuSubmenu:
      HoverTimeout(true);
      return;
    default:
      Deliver();
      return;
  }
}

void Ex_MenuItem::HoverTimeout(bool click) {
  // A click counts as the mouse resting on the item.
  CheckHover(click, click);
}

// With asHover set, this item counts as the one under the mouse. On a click that closes another
// item's sub-menu, the recursive call finds no sub-menu open and goes on to open this item's own.
// If the sub-menu stays open, it restarts the 300 ms timer instead.
void Ex_MenuItem::CheckHover(bool click, bool asHover) {
  HWND popup = HostWindow();
  Ex_Window* window = WindowObject();
  if (!popup || !window) return;
  if (HWND sub = OpenSubmenuOf(popup)) {
    auto* opener = static_cast<Ex_Control*>(GetPropW(popup, kMenuOpenerProperty));
    RECT subArea{};
    POINT cursor{};
    const bool overSub =
        GetWindowRect(sub, &subArea) && GetCursorPos(&cursor) && PtInRect(&subArea, cursor);
    Ex_Control* underMouse = asHover ? this : window->Hover();
    if (overSub) {
      // Back in the sub-menu: its item is highlighted again.
      if (window->IsLiveControl(opener)) {
        window->SetFocusControl(opener, false);
        DispatchToControl(opener, kMsgMouseLeft, 0, 0);
      }
    } else if (underMouse != opener) {
      CloseSubmenuOf(popup);
    }
    if (click)
      CheckHover(false, asHover);
    else
      StartTimer(kRecheckDelay);
    return;
  }
  // After the timer, the sub-menu opens only if the mouse is still on this item.
  if ((asHover || window->Hover() == this) && IsSubmenuItem()) OpenSubmenu();
}

bool Ex_MenuItem::OpenSubmenu() {
  HWND popup = HostWindow();
  Ex_Window* window = WindowObject();
  if (!window || !IsSubmenuItem() || !item_.submenu) return false;
  // When a sub-menu is already open, the result is true only if this item opened it.
  if (OpenSubmenuOf(popup)) return GetPropW(popup, kMenuOpenerProperty) == this;
  window->SetFocusControl(this, false);
  Paint(true);
  SetPropW(popup, kMenuOpenerProperty, this);
  // The sub-menu finds this item as its popup's focus.
  item_.submenu->ShowAsSubmenu(popup);
  // The property is checked again: success means the sub-menu registered itself beside the popup.
  return OpenSubmenuOf(popup) != nullptr;
}

void Ex_MenuItem::Deliver() {
  HWND popup = HostWindow();
  // Copies: the chain's destruction empties this item, and a routine may
  // run a loop of its own during which that happens.
  const int delivery = item_.delivery;
  const int identifier = item_.identifier;
  MenuRoutine routine = item_.routine;
  // The popup is hidden at once, but the chain is destroyed only when the posted WM_CLOSE reaches
  // the root. The root is the popup itself for a top-level menu.
  ShowWindow(popup, SW_HIDE);
  auto root = static_cast<HWND>(GetPropW(popup, kMenuHostProperty));
  if (!root) root = popup;
  HWND owner = GetWindow(root, GW_OWNER);
  const auto event = reinterpret_cast<LPARAM>(GetPropW(root, kMenuEventProperty));
  if (owner) SetForegroundWindow(owner);
  PostMessageW(root, WM_CLOSE, 0, 0);
  if (delivery == kDeliverByCommand) {
    // The command is sent synchronously, so the owner handles it before the chain closes. Its
    // lParam is the owner's control that was under the mouse when the root opened.
    if (owner) SendMessageW(owner, WM_COMMAND, static_cast<WPARAM>(identifier), event);
  } else if (delivery == kDeliverByCall && routine) {
    routine();
  }
}

void Ex_MenuItem::Paint(bool hot) {
  PaintContext context;
  if (!PaintBegin(this, context)) return;
  GpGraphics* graphics = context.graphics;
  const float w = context.rect.Width, h = context.rect.Height;
  if (!graphics) {
    PaintEnd(this, context);
    return;
  }
  if (IsSeparator()) {
    DrawLine(graphics, ColourToArgb(0xCCC3B7, 254), 0, 1, w - 3, 1);
    PaintEnd(this, context);
    // hot_ records the state last drawn, which WM_MOUSEMOVE checks.
    hot_ = hot;
    return;
  }
  // The item that holds the popup's focus (its sub-menu is open, or the
  // keyboard moved there) is highlighted as well.
  const bool lit = hot || HoldsFocus();
  Argb textColour = item_.textColour;
  if (lit) {
    const RectF area(0, 0, w, h);
    GdiplusBrush brush = ::SolidBrush(item_.hoverColour);
    if (brush) GdipFillRectangle(graphics, brush.get(), area.X, area.Y, area.Width, area.Height);
    DrawBorder(graphics, area, kBorderSingle, ScaleAlpha(item_.hoverColour, 0.82));
    textColour = ColourToArgb(0xFFFFFF, 240);
  }

  GpFont* font = DefaultFont();
  REAL fontHeight = 0;
  if (font) GdipGetFontHeight(font, graphics, &fontHeight);
  // This centres the text vertically using a whole-pixel offset: with h 22 and a font height of
  // 16, d is 4, so the text rectangle starts at y 4 and is 18 high.
  const float d = static_cast<float>(static_cast<int>((h - fontHeight) / 2 + 1));
  // A sub-menu item loses 12 more pixels at the right, keeping the text clear of the arrow.
  RectF textRect(kTextIndent, d, w - kTextIndent - (IsSubmenuItem() ? kArrowRoom : 0), h - d);
  if (font && !item_.text.empty())
    DrawText(graphics, WithLineMargins(textRect, font, format_.get()), item_.text, font, textColour,
             format_.get(), item_.textEffect, item_.haloColour);

  if (IsSubmenuItem()) {
    // With h 22 the tip is at (w-5, 10) and the base runs from (w-8, 6.5) to (w-8, 13.5).
    const PointF arrow[3] = {PointF(w - 5, h / 2 - 1), PointF(w - 8, h / 2 - 4.5f),
                             PointF(w - 8, h / 2 + 2.5f)};
    FillTriangle(graphics, arrow, lit ? ColourToArgb(0xFFFFFF, 230) : ColourToArgb(0x000000, 120));
  }

  // A checked item shows the tick in place of its own icon.
  GpBitmap* icon = item_.state == kMenuItemChecked ? TickImage() : icon_.get();
  if (icon) {
    SetClipRect(graphics, kIconCell);
    DrawImageNatural(graphics, icon, kIconCell, true);
    ResetClip(graphics);
  }
  PaintEnd(this, context);
  hot_ = hot;
}
