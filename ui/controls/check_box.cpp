/*
 * Draws and runs the check box: a tick cell cut from one shared image strip at the left, the
 * caption beside it and a dashed focus rectangle, with a click flipping the checked state. The
 * strip is decoded on the first kMsgCreated and reused by every later check box. Both Checked and
 * a click redraw and then announce the change to accessibility clients.
 */
#include "ui/controls/check_box.h"

#include "ui/framework/embedded_images.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/images.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

constexpr int kBoxSize = 17;

// The tick boxes of every check box: 17 × 17 cells at x 0 unchecked, 17
// unchecked hot, 34 checked, 51 checked hot. Decoded on the first creation
// and kept for the life of the process.
GdiplusBitmap& TickStrip() {
  static GdiplusBitmap strip;
  return strip;
}

int CellOf(int state, bool checked) {
  const bool plain = state == Ex_TextControl::kNormal || state == Ex_TextControl::kFocused;
  // Pressed and hot states take the second cell of each pair. For example, checked and hot gives
  // 34 + 17 = 51, and unchecked and focused gives 0.
  return (checked ? 34 : 0) + (plain ? 0 : kBoxSize);
}

}  // namespace

Ex_CheckBox::~Ex_CheckBox() {
  Destroy();
}

int Ex_CheckBox::Checked(std::optional<int> checked) {
  // Only a real change redraws and announces, so setting the same value twice raises no event.
  if (checked && *checked != checked_) {
    checked_ = *checked;
    Redraw();
    AnnounceChecked();
  }
  return checked_;
}

int Ex_CheckBox::PaintBackground(PaintContext&, int) {
  // Returns 1 without drawing, so the check box paints no background of its own.
  return 1;
}

int Ex_CheckBox::PaintContent(PaintContext& context, int state, RectF& textRect, RectF&) {
  GpGraphics* graphics = context.graphics;
  const float w = context.rect.Width, h = context.rect.Height;
  // The box is 20 wide and the height less 8, inset 4. The 17-pixel cell is drawn into it, and the
  // caption starts at its right edge.
  const RectF box(4, 4, 20, h - 8);
  textRect.X = box.X + box.Width;
  // Cancels the downward part of the pressed offset; the caption only
  // moves to the right.
  if (state == kPressed) textRect.Y -= 1;
  // The current clip is saved here so it can be restored once the box and focus rectangle are
  // drawn.
  const RectF clip = VisibleClipBounds(graphics);
  SetClipRect(graphics, box);
  GdiplusBitmap cell =
      CloneArea(TickStrip().get(), MakeRect(CellOf(state, checked_ & 1), 0, kBoxSize, kBoxSize));
  if (cell) DrawImageNatural(graphics, cell.get(), box, true);
  ResetClip(graphics);
  if (WindowObject() && WindowObject()->Focus() == this) {
    RectF focus(textRect.X - 2, textRect.Y - 2, textRect.Width + 3, textRect.Height + 3);
    // Keeps the focus rectangle at least 2 pixels inside a right edge that lies 8 pixels in.
    if (focus.X + focus.Width > w - 8) focus.Width = w - focus.X - 2;
    DrawBorder(graphics, focus, kBorderDashed);
  }
  SetClipRect(graphics, clip);
  return 1;
}

LRESULT Ex_CheckBox::HandleClassMessage(UINT message, WPARAM, LPARAM) {
  switch (message) {
    case kMsgCreated:
      SetKind(kKind);
      if (!TickStrip())
        TickStrip() =
            LoadBitmapFromBytes(embedded_images::CheckBoxTicksPngWithoutSignature(), true);
      break;
    case kMsgDestroying:
      // A destroyed check box forgets its state.
      checked_ = 0;
      break;
    case kMsgClick:
      // Only the low bit is tested, so any odd value becomes 0 and any even value becomes 1.
      checked_ = (checked_ & 1) ? 0 : 1;
      Redraw();
      AnnounceChecked();
      break;
    default:
      break;
  }
  // Every message returns -1.
  return -1;
}
