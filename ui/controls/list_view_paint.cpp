#include "net/colour.h"
#include "ui/controls/image_list.h"
#include "ui/controls/list_view.h"
#include "ui/controls/scroll_bar.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/paint.h"
#include "ui/framework/text_drawing.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

constexpr float kEdgeTolerance = 1e-7f;
// Header and grid lines.
const Argb kLineColour = ColourToArgb(0x000000, 51);

bool Contains(const RectF& rect, float x, float y) {
  return x >= rect.X && y >= rect.Y && x < rect.X + rect.Width && y < rect.Y + rect.Height;
}

RectF Intersection(const RectF& a, const RectF& b) {
  const float left = std::max(a.X, b.X), top = std::max(a.Y, b.Y);
  const float right = std::min(a.X + a.Width, b.X + b.Width);
  const float bottom = std::min(a.Y + a.Height, b.Y + b.Height);
  if (right <= left || bottom <= top) return RectF(0, 0, 0, 0);
  return RectF(left, top, right - left, bottom - top);
}

RectF Union(const RectF& a, const RectF& b) {
  if (a.Width <= 0 || a.Height <= 0) return b;
  if (b.Width <= 0 || b.Height <= 0) return a;
  const float left = std::min(a.X, b.X), top = std::min(a.Y, b.Y);
  const float right = std::max(a.X + a.Width, b.X + b.Width);
  const float bottom = std::max(a.Y + a.Height, b.Y + b.Height);
  return RectF(left, top, right - left, bottom - top);
}

}  // namespace

bool Ex_ListView::Layer::Make(int w, int h) {
  Reset();
  if (w <= 0 || h <= 0) return false;
  GpBitmap* made = nullptr;
  if (GdipCreateBitmapFromScan0(w, h, 0, PixelFormat32bppPARGB, nullptr, &made) != Ok) return false;
  bitmap.reset(made);
  GpGraphics* made_graphics = nullptr;
  if (GdipGetImageGraphicsContext(made, &made_graphics) != Ok) {
    bitmap.reset();
    return false;
  }
  graphics.reset(made_graphics);
  GdipSetSmoothingMode(made_graphics, SmoothingModeAntiAlias);
  GdipSetTextRenderingHint(made_graphics, TextRenderingHintAntiAliasGridFit);
  width = w;
  height = h;
  return true;
}

void Ex_ListView::Layer::Reset() {
  graphics.reset();
  bitmap.reset();
  width = height = 0;
}

// ---- Geometry ---------------------------------------------------------------

void Ex_ListView::Layout() {
  const float width = static_cast<float>(Width()), height = static_cast<float>(Height());
  contentRect_ = RectF(2, 2, width - 4, height - 4);
  headerRect_ = itemArea_ = itemView_ = contentRect_;
  REAL fontHeight = 0;
  if (style_.Font() && Graphics()) GdipGetFontHeight(style_.Font(), Graphics(), &fontHeight);
  rowHeight_ = static_cast<int>(fontHeight) + 3;
  RectF box(0, 0, 0, 0);
  lineHeight_ = Graphics() && MeasureText(Graphics(), L"Ag", style_.Font(), style_.Format(),
                                          RectF(0, 0, 1000, 1000), box)
                    ? box.Height
                    : fontHeight;

  const int headerImage = ImageListImageSize(imageLists_[1]).cy;
  int headerHeight = 0;
  if (!headerHidden_)
    headerHeight =
        (headerImage == 0 || headerImage < rowHeight_) ? rowHeight_ + 6 : headerImage + 6;
  headerRect_.Height = static_cast<float>(headerHeight);
  for (RectF* rect : {&itemArea_, &itemView_}) {
    rect->Y += static_cast<float>(headerHeight);
    rect->Height -= static_cast<float>(headerHeight);
  }

  const int itemImage = ImageListImageSize(imageLists_[2]).cy;
  if (viewMode_ == kTiles) {
    rowHeight_ += itemImage + 8;
    tileWidth_ = rowHeight_ + 20;
    // A view narrower than one tile still shows one per row.
    tilesPerRow_ = std::max(1, static_cast<int>(itemView_.Width / static_cast<float>(tileWidth_)));
  } else {
    rowHeight_ = itemImage >= rowHeight_ ? itemImage + 6 : rowHeight_ + 3;
  }
  LayoutHook(headerRect_, itemArea_, itemView_);
}

int Ex_ListView::ContentWidth() const {
  if (viewMode_ != kReport) return static_cast<int>(itemView_.Width);
  int sum = 0;
  for (const Column& column : columns_) sum += column.width;
  const int area = static_cast<int>(itemArea_.Width);
  // Room for the vertical bar beside the last column.
  return sum > area ? sum + 12 : area;
}

int Ex_ListView::ContentHeight() const {
  if (viewMode_ == kTiles) return (ItemCount() + Tiles() - 1) / Tiles() * rowHeight_;
  return ItemCount() * rowHeight_;
}

int Ex_ListView::MaximumScroll() const {
  return std::max(0, ContentHeight() - static_cast<int>(itemView_.Height));
}

RectF Ex_ListView::ItemRect(int item) const {
  const float rowHeight = static_cast<float>(rowHeight_);
  if (viewMode_ == kTiles) {
    const int row = (item - 1) / Tiles(), column = (item - 1) % Tiles();
    return RectF(static_cast<float>(column * tileWidth_),
                 static_cast<float>(row * rowHeight_ + verticalOffset_),
                 static_cast<float>(tileWidth_), rowHeight);
  }
  const float width = viewMode_ == kReport ? static_cast<float>(ContentWidth()) : itemView_.Width;
  return RectF(0, static_cast<float>((item - 1) * rowHeight_ + verticalOffset_), width, rowHeight);
}

int Ex_ListView::ItemAtY(float, float y) const {
  if (y <= 0) return 1;
  const int row = static_cast<int>(y / static_cast<float>(RowStep()));
  return viewMode_ == kTiles ? row * Tiles() + 1 : row + 1;
}

bool Ex_ListView::HitTest(float x, float y, int& item, int& column, bool wantColumn) const {
  item = 0;
  column = 1;
  const RectF bounds = const_cast<Ex_ListView*>(this)->Bounds();
  const float localX = x - bounds.X, localY = y - bounds.Y;
  if (!Contains(itemView_, localX, localY)) return false;
  // Item layer coordinates: the layer scrolls sideways under the view.
  const float layerX = localX - itemView_.X - static_cast<float>(horizontalOffset_);
  const float layerY = localY - itemView_.Y;
  const int last = std::min(lastVisible_, ItemCount());
  for (int n = std::max(firstVisible_, 1); n <= last; ++n) {
    if (Contains(ItemRect(n), layerX, layerY)) {
      item = n;
      break;
    }
  }
  if (item && wantColumn && viewMode_ == kReport) {
    int left = 0;
    for (int c = 1; c <= ColumnCount(); ++c) {
      const int right = left + columns_[c - 1].width;
      if (layerX >= static_cast<float>(left) && layerX < static_cast<float>(right)) {
        column = c;
        break;
      }
      left = right;
    }
  }
  return item != 0;
}

// ---- Layers -----------------------------------------------------------------

void Ex_ListView::RenderBackground() {
  if (!backgroundLayer_.Make(Width(), Height())) return;
  GpGraphics* graphics = backgroundLayer_.graphics.get();
  if (backgroundColour_ != 0) GdipGraphicsClear(graphics, backgroundColour_);
  if (border_ == kBorderNone) return;
  const RectF whole(0, 0, static_cast<float>(Width()), static_cast<float>(Height()));
  DrawBorder(graphics, whole, border_);
  if (border_ > kBorderDashed)
    DrawBorder(graphics, RectF(1, 1, whole.Width - 2, whole.Height - 2),
               ColourToArgb(0xFFFFFF, 51));
}

float Ex_ListView::LineHeight() const {
  return lineHeight_;
}

void Ex_ListView::PaintCell(GpGraphics* graphics, const RectF& content, const std::wstring& text,
                            int image, HIMAGELIST list, int alignment, Argb colour,
                            int layoutMode) {
  GdiplusBitmap icon = (list && image >= 0) ? ImageListBitmap(list, image) : nullptr;
  SizeF textSize(0, LineHeight());
  // Only the centred arrangements place the text by its width.
  if (layoutMode != 4 && !text.empty()) {
    RectF box(0, 0, 0, 0);
    if (MeasureText(graphics, text, style_.Font(), style_.Format(),
                    RectF(0, 0, content.Width, content.Height), box))
      textSize = SizeF(box.Width, box.Height);
  }
  RectF textRect, iconRect;
  IconTextLayout(icon.get(), layoutMode, content, textSize, 0, 0, iconGap_, textRect, iconRect);
  if (icon) DrawImageNatural(graphics, icon.get(), iconRect, false);
  if (text.empty()) return;
  GpStringFormat* format = style_.Format();
  GdipSetStringFormatAlign(format, static_cast<StringAlignment>(alignment));
  DrawText(graphics, WithLineMargins(textRect, style_.Font(), format), text, style_.Font(), colour,
           format, kTextPlain);
}

void Ex_ListView::RenderHeader(bool recreate) {
  const int width = std::max(static_cast<int>(headerRect_.Width), ContentWidth());
  const int height = static_cast<int>(headerRect_.Height);
  if (recreate || !headerLayer_.bitmap || headerLayer_.width != width ||
      headerLayer_.height != height) {
    if (!headerLayer_.Make(width, height)) headerLayer_.Reset();
    if (viewMode_ == kReport) {
      const bool wide = itemArea_.Width < static_cast<float>(width);
      horizontalBar_->Visible(wide ? 1 : 0);
      if (wide) {
        itemView_.Height = itemArea_.Height - 10;
        horizontalBar_->Maximum(width - static_cast<int>(itemView_.Width) - 2);
      } else {
        itemView_.Height = itemArea_.Height;
        // Nothing is left to scroll sideways.
        horizontalOffset_ = 0;
        horizontalBar_->Position(0);
      }
    }
  }
  GpGraphics* graphics = headerLayer_.graphics.get();
  if (!graphics) return;
  GdipGraphicsClear(graphics, 0);
  const RectF whole(0, 0, static_cast<float>(width), static_cast<float>(height));
  FillGradientRect(graphics, whole, ColourToArgb(0xFFFFFF, 204), ColourToArgb(0xFFFFFF, 153));
  int x = 0;
  for (const Column& column : columns_) {
    if (column.width > 0) {
      const RectF content(static_cast<float>(x + 1), 1, static_cast<float>(column.width - 1),
                          static_cast<float>(height - 1));
      PaintCell(graphics, content, column.text, column.headerImage, imageLists_[1],
                column.alignment, ColourToArgb(0x000000, 210), 4);
      const float lineX = static_cast<float>(x + column.width - 1);
      DrawLine(graphics, kLineColour, lineX, content.Y + 2, lineX, content.Y + content.Height - 3);
    }
    x += column.width;
  }
  DrawLine(graphics, kLineColour, 0, static_cast<float>(height - 2), static_cast<float>(width),
           static_cast<float>(height - 2));
}

void Ex_ListView::RenderItems(bool recreate, bool paint) {
  int width = static_cast<int>(itemArea_.Width);
  const int height = static_cast<int>(itemArea_.Height);
  if (viewMode_ == kReport) width = std::max(width, ContentWidth());
  if (recreate || !itemLayer_.bitmap || itemLayer_.width != width || itemLayer_.height != height)
    itemLayer_.Make(width, height);

  firstVisible_ = ItemAtY(0, static_cast<float>(-verticalOffset_));
  const float bottom = itemView_.Height - kEdgeTolerance;
  if (viewMode_ == kTiles) {
    int row = (firstVisible_ - 1) / Tiles();
    lastVisible_ = firstVisible_ + Tiles() - 1;
    while (static_cast<float>((row + 1) * rowHeight_ + verticalOffset_) < bottom) {
      ++row;
      lastVisible_ += Tiles();
    }
  } else {
    lastVisible_ = firstVisible_;
    while (static_cast<float>(lastVisible_ * RowStep() + verticalOffset_) < bottom) ++lastVisible_;
  }
  if (!paint) return;
  for (int n = firstVisible_; n <= lastVisible_; ++n) PaintItem(this, n, false);
}

void Ex_ListView::PaintItem(Ex_Control* control, int item, bool present) {
  if (!InItemLayer(item)) return;
  GpGraphics* graphics = itemLayer_.graphics.get();
  if (!graphics) return;
  const RectF row = ItemRect(item);
  SetClipRect(graphics, row);
  if (!ValidItem(item)) {
    GdipGraphicsClear(graphics, 0);
    ResetClip(graphics);
    if (present) PresentArea(VisiblePart(item));
    return;
  }
  const Item& entry = items_[item - 1];
  Ex_Window* window = WindowObject();
  const COLORREF theme = window ? window->ThemeColour() : 0;
  Argb background = 0;
  Argb colour = entry.textColour;
  if (entry.state == kHot) {
    background = hotBackground_ ? hotBackground_ : ColourToArgb(theme, 51);
    if (hotTextColour_) colour = hotTextColour_;
  } else if (entry.state == kSelected) {
    background = selectedBackground_ ? selectedBackground_ : ColourToArgb(theme, 102);
    if (selectedTextColour_) colour = selectedTextColour_;
  }
  GdipGraphicsClear(graphics, background);

  HIMAGELIST images = imageLists_[2];
  if (viewMode_ == kReport) {
    const int indent = entry.indent * ImageListImageSize(images).cx;
    int x = 0;
    for (int c = 0; c < ColumnCount(); ++c) {
      const Column& column = columns_[static_cast<size_t>(c)];
      if (column.width > 0) {
        const RectF cell(static_cast<float>(x), row.Y, static_cast<float>(column.width),
                         row.Height);
        RectF content(cell.X + 1, cell.Y + 1, cell.Width - 3, cell.Height - 2);
        if (c == 0)
          OffsetRect(static_cast<float>(indent), 0, static_cast<float>(-indent), 0, content);
        // A text held to its cell, margins and ellipsis included.
        SetClipRect(graphics, Intersection(cell, row));
        PaintCell(graphics, content, entry.texts[static_cast<size_t>(c)],
                  entry.images[static_cast<size_t>(c)], images, column.alignment, colour, 4);
        SetClipRect(graphics, row);
        if (gridLines_ & kVerticalLines) {
          const float lineX = cell.X + cell.Width - 1;
          DrawLine(graphics, kLineColour, lineX, row.Y, lineX, row.Y + row.Height);
        }
      }
      x += column.width;
    }
  } else {
    RectF place = row;
    if (viewMode_ == kTiles) OffsetRect(1, 1, -2, -2, place);
    PaintCell(graphics, place, entry.texts[0], entry.images[0], images, StringAlignmentNear, colour,
              viewMode_ == kTiles ? 3 : 0);
  }
  if (viewMode_ != kTiles && (gridLines_ & kHorizontalLines)) {
    const float lineY = row.Y + row.Height - 1;
    DrawLine(graphics, kLineColour, row.X, lineY, row.X + row.Width, lineY);
  }
  if (control && window && window->KeyboardFocus() == this && item == currentItem_ &&
      entry.state == kSelected) {
    DrawBorder(graphics, row, kBorderDashed);
    window->ClearKeyboardFocus();
  }
  ResetClip(graphics);
  if (present) PresentArea(VisiblePart(item));
}

RectF Ex_ListView::VisiblePart(int item) const {
  RectF row = ItemRect(item);
  row.X += itemArea_.X + static_cast<float>(horizontalOffset_);
  row.Y += itemArea_.Y;
  return Intersection(row, itemView_);
}

void Ex_ListView::PresentArea(const RectF& area) {
  if (area.Width <= 0 || area.Height <= 0) return;
  PaintContext context;
  // Painted over in place: only this area of the bitmap changes, and only
  // this area of the window is composed again.
  if (!PaintBegin(this, context, area, false)) return;
  GpGraphics* graphics = context.graphics;
  if (graphics) {
    SetClipRect(graphics, area);
    GdipGraphicsClear(graphics, 0);
    if (backgroundLayer_.bitmap) DrawImagePart(graphics, backgroundLayer_.bitmap.get(), area, area);
    if (itemLayer_.bitmap) {
      const RectF source(area.X - itemArea_.X - static_cast<float>(horizontalOffset_),
                         area.Y - itemArea_.Y, area.Width, area.Height);
      DrawImagePart(graphics, itemLayer_.bitmap.get(), area, source);
    }
    ResetClip(graphics);
  }
  PaintEnd(this, context);
  Ex_Window* window = WindowObject();
  if (!window || !Visible() || !RedrawEnabled()) return;
  const RectF bounds = Bounds();
  window->QueueRedraw(RectF(bounds.X + area.X, bounds.Y + area.Y, area.Width, area.Height),
                      kRedrawAppend);
}

void Ex_ListView::Compose() {
  PaintContext context;
  if (!PaintBegin(this, context)) return;
  GpGraphics* graphics = context.graphics;
  if (graphics) {
    if (!headerHidden_ && headerLayer_.bitmap) {
      const RectF shown(headerRect_.X, headerRect_.Y, headerRect_.Width - 1,
                        headerRect_.Height - 1);
      SetClipRect(graphics, shown);
      DrawImagePart(
          graphics, headerLayer_.bitmap.get(),
          RectF(headerRect_.X + static_cast<float>(horizontalOffset_), headerRect_.Y,
                static_cast<float>(headerLayer_.width), static_cast<float>(headerLayer_.height)));
      ResetClip(graphics);
      SetClipRect(graphics, shown, CombineModeExclude);
    }
    if (backgroundLayer_.bitmap)
      DrawImagePart(graphics, backgroundLayer_.bitmap.get(),
                    RectF(0, 0, static_cast<float>(backgroundLayer_.width),
                          static_cast<float>(backgroundLayer_.height)));
    SetClipRect(graphics, itemView_);
    if (itemLayer_.bitmap)
      DrawImagePart(
          graphics, itemLayer_.bitmap.get(),
          RectF(itemArea_.X + static_cast<float>(horizontalOffset_), itemArea_.Y,
                static_cast<float>(itemLayer_.width), static_cast<float>(itemLayer_.height)));
    ResetClip(graphics);
  }
  PaintEnd(this, context);
}

bool Ex_ListView::RedrawItem(Ex_Control* control, int item) {
  if (!InItemLayer(item)) return false;
  PaintItem(control, item, true);
  return true;
}

bool Ex_ListView::RedrawFrom(Ex_Control* control, int item) {
  if (!InItemLayer(item)) return false;
  RectF changed(0, 0, 0, 0);
  // Painted one by one, shown together.
  for (int n = item; n <= lastVisible_; ++n) {
    PaintItem(control, n, false);
    changed = Union(changed, VisiblePart(n));
  }
  PresentArea(changed);
  return true;
}
