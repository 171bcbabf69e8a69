#include <algorithm>
#include <cmath>

#include "net/colour.h"
#include "ui/controls/edit.h"
#include "ui/framework/text_drawing.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

int Ex_Edit::LowestVerticalOffset() const {
  if (!multiLine_) return 0;
  return std::min(0, static_cast<int>(textRect_.Height) - buffer_.TotalHeight());
}

int Ex_Edit::LowestHorizontalOffset(float caretX) const {
  // The caret after the widest line's last character may stand a little
  // beyond the measured width; it still has to fit.
  const float content = std::max(static_cast<float>(buffer_.WidestLine()), caretX + 1);
  return std::min(0, static_cast<int>(std::floor(textRect_.Width - content)));
}

RectF Ex_Edit::CaretRect(int line, int columnBefore, bool ensureVisible) {
  line = std::clamp(line, 1, buffer_.LineCount());
  const LineBox box = buffer_.LineRect(line);
  const std::wstring text = DisplayLine(line);
  const int count = static_cast<int>(text.size());
  const int c = std::min(columnBefore, count - 1);
  // Where the caret stands in the text's own coordinates.
  float x = box.x, y = box.y;
  GpGraphics* graphics = Graphics();
  if (c >= 0 && graphics) {
    const RectF layout(box.x, box.y,
                       scrollBarMode_ == Ex_EditBuffer::kWrapAtWidth ? textRect_.Width : 0, 0);
    RectF measured;
    MeasureTextRange(graphics, text, style_.Font(), style_.Format(), c, 1, layout, measured);
    if (measured.Width <= 0) {
      // A blank measured alone has no box: measure it with a space after it
      // and take the blank's share.
      MeasureTextRange(graphics, text + L" ", style_.Font(), style_.Format(), c, 2, layout,
                       measured);
      measured.Width -= static_cast<float>(buffer_.UnitWidth()) / 2;
    }
    x = measured.X + measured.Width;
    y = measured.Height > 0 ? measured.Y : box.y;
  }
  const float height = static_cast<float>(buffer_.UnitHeight() + (multiLine_ ? 1 : 0));
  if (ensureVisible) {
    const float top = y + static_cast<float>(verticalOffset_);
    if (top < 0) verticalOffset_ = static_cast<int>(-std::floor(y));
    if (top + height > textRect_.Height)
      verticalOffset_ = static_cast<int>(std::floor(textRect_.Height - height - y));
    const float left = x + static_cast<float>(horizontalOffset_);
    if (left > textRect_.Width - 1)
      horizontalOffset_ = static_cast<int>(std::floor(textRect_.Width - 1 - x));
    if (left < 0) horizontalOffset_ = static_cast<int>(std::ceil(textRect_.Width / 5 - x));
    verticalOffset_ = std::clamp(verticalOffset_, LowestVerticalOffset(), 0);
    horizontalOffset_ = std::clamp(horizontalOffset_, LowestHorizontalOffset(x), 0);
    if (multiLine_) {
      verticalBar_.Position(-verticalOffset_);
      horizontalBar_.Position(-horizontalOffset_);
    }
  }
  return RectF(x + textRect_.X + static_cast<float>(horizontalOffset_),
               y + textRect_.Y - 2 + static_cast<float>(verticalOffset_), 1, height);
}

void Ex_Edit::OnVerticalScroll(int position) {
  const int before = verticalOffset_;
  // A bar may hold a position outside its range; the view stays on the text.
  verticalOffset_ = -std::clamp(position, 0, -LowestVerticalOffset());
  caretRect_.Y += static_cast<float>(verticalOffset_ - before);
  Paint();
}

void Ex_Edit::OnHorizontalScroll(int position) {
  const int before = horizontalOffset_;
  horizontalOffset_ = -std::clamp(position, 0, -LowestHorizontalOffset(0));
  caretRect_.X += static_cast<float>(horizontalOffset_ - before);
  Paint();
}

void Ex_Edit::AfterCaretMoved() {
  caretRect_ = CaretRect(caretLine_, caretColumn_ - 1, true);
  UpdateScrollBars(false, true);
  Paint();
  UpdateCaret(HasFocus(), true);
}

void Ex_Edit::DrawCaret(const RectF& column) {
  Ex_Window* window = WindowObject();
  GpGraphics* graphics = window->BackBuffer().Graphics();
  if (!graphics) return;
  GdiplusBrush ink = ::SolidBrush(ColourToArgb(0x000000, 230));
  if (!ink) return;
  // The caret goes over the composed picture: what is waiting for the end of
  // the frame (the box's own repaint) is composed first, or it would cover it.
  window->ComposeArea(column);
  SetClipRect(graphics, column);
  GdipFillRectangle(graphics, ink.get(), column.X, column.Y + 1, 1, column.Height - 2);
  ResetClip(graphics);
  drawnCaret_ = column;
  window->Present(column);
}

void Ex_Edit::EraseCaret() {
  if (!drawnCaret_) return;
  const RectF column = *drawnCaret_;
  drawnCaret_.reset();
  if (Ex_Window* window = WindowObject()) window->ComposeArea(column);
}

void Ex_Edit::UpdateCaret(bool show, bool reset) {
  Ex_Window* window = WindowObject();
  if (!window || window->IsBusy() || !Visible()) return;
  const RectF bounds = Bounds();
  const RectF& c = caretRect_;
  const bool inside = c.X >= textRect_.X && c.X < textRect_.X + textRect_.Width && c.Y + 2 >= 0 &&
                      c.Y + 2 < bounds.Height &&
                      c.Y + c.Height <= textRect_.Y + textRect_.Height + 1;
  if (!inside) {
    EraseCaret();
    return;
  }
  const RectF column(std::trunc(bounds.X + c.X), std::trunc(bounds.Y + c.Y), 1,
                     std::trunc(c.Height));
  if (show && reset) {
    // Only for the input method's composition window; the caret itself is drawn.
    if (ownsSystemCaret_) SetCaretPos(static_cast<int>(column.X), static_cast<int>(column.Y));
    caretPhase_ = 1;
  }
  caretPhase_ += show ? 1 : -1;
  const bool drawnHere = drawnCaret_ && drawnCaret_->X == column.X && drawnCaret_->Y == column.Y &&
                         drawnCaret_->Height == column.Height;
  if (!show || !drawnHere) EraseCaret();
  if (show && !drawnHere) DrawCaret(column);
}
