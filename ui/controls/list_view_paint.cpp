/*
 * Paints the list into three offscreen GDI+ layers (background, header and rows) and stacks them
 * pixel by pixel into the control's bitmap. Layout fixes the rectangles and row height that
 * ItemRect, HitTest and the content sizes derive from. FitHeader sizes the header layer and, in
 * report mode, the horizontal bar and the view's height. RenderItems works out the visible rows
 * and paints them, shifting a reusable layer by the change in scroll offset. PaintItem draws one
 * 1-based row, and PresentArea copies an area through StackLayers before queuing the window's
 * redraw. paintedOffset_ and layerStale_, shared by RenderItems and PaintItem, decide whether the
 * item layer may be shifted rather than repainted.
 */
#include <cmath>

#include "net/colour.h"
#include "ui/controls/image_list.h"
#include "ui/controls/list_view.h"
#include "ui/controls/locked_pixels.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/paint.h"
#include "ui/framework/text_drawing.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Keeps a row whose top lies on the view's bottom edge out of the visible range counted in
// RenderItems.
constexpr float kEdgeTolerance = 1e-7f;
// No layer side is longer: no screen shows more of a list at once, and
// GDI+ crashes drawing into bitmaps whose byte count passes 32 bits
// instead of refusing them.
constexpr int kLargestLayerSide = 8192;

// Clamps one side of a layer to kLargestLayerSide; zero or negative lengths pass through for Make
// to refuse.
int LayerSide(int length) {
  return std::min(length, kLargestLayerSide);
}
// Header and grid lines.
const Argb kLineColour = ColourToArgb(0x000000, 51);

// Half-open test: a point on a shared edge belongs only to the rect that starts there, so a point
// between two rows hits the lower one.
bool Contains(const RectF& rect, float x, float y) {
  return x >= rect.X && y >= rect.Y && x < rect.X + rect.Width && y < rect.Y + rect.Height;
}

// Returns an empty rect at the origin when the two do not overlap, which PresentArea then skips as
// having no pixels.
RectF Intersection(const RectF& a, const RectF& b) {
  const float left = std::max(a.X, b.X), top = std::max(a.Y, b.Y);
  const float right = std::min(a.X + a.Width, b.X + b.Width);
  const float bottom = std::min(a.Y + a.Height, b.Y + b.Height);
  if (right <= left || bottom <= top) return RectF(0, 0, 0, 0);
  return RectF(left, top, right - left, bottom - top);
}

// An empty side is ignored, so RedrawFrom can start from an empty rect and grow it row by row; the
// result is the bounding box, which may cover pixels of neither.
RectF Union(const RectF& a, const RectF& b) {
  if (a.Width <= 0 || a.Height <= 0) return b;
  if (b.Width <= 0 || b.Height <= 0) return a;
  const float left = std::min(a.X, b.X), top = std::min(a.Y, b.Y);
  const float right = std::max(a.X + a.Width, b.X + b.Width);
  const float bottom = std::max(a.Y + a.Height, b.Y + b.Height);
  return RectF(left, top, right - left, bottom - top);
}

// A text wider than `width` cut to end with an ellipsis, as the system's
// lists show it: cut off at the cell's edge, "￥6.00" would read "￥6.0".
std::wstring WithEllipsis(GpGraphics* graphics, const std::wstring& text, GpFont* font,
                          GpStringFormat* format, float width) {
  REAL em = 0;
  // No character is wider than the font's em, and the measure adds GDI+'s
  // margins at both ends: most texts fit unmeasured.
  if (!font || GdipGetFontSize(font, &em) != Ok ||
      static_cast<float>(text.size()) * em + 2 * LineMargin(font) <= width)
    return text;
  // Bounds far beyond any cell, so the measured box gives the text's width unwrapped.
  const RectF unbounded(0, 0, 1e5f, 1e4f);
  auto widthOf = [&](const std::wstring& candidate) {
    RectF box(0, 0, 0, 0);
    // A failed measure counts as zero width, so that candidate is taken as fitting.
    return MeasureText(graphics, candidate, font, format, unbounded, box) ? box.Width : 0.0f;
  };
  if (widthOf(text) <= width) return text;
  constexpr wchar_t kEllipsis[] = L"\u2026";
  // Binary search for the longest prefix that fits with the ellipsis appended, at most size - 1
  // characters since the whole text is too wide. E.g. 10 characters: bounds 0..9, first probe 5; a
  // fit raises the lower bound, a miss lowers the upper. If nothing fits, only the ellipsis is
  // returned.
  std::size_t fitting = 0, longest = text.size() - 1;
  while (fitting < longest) {
    // Rounding up keeps the loop moving when the bounds are one apart.
    const std::size_t middle = (fitting + longest + 1) / 2;
    if (widthOf(text.substr(0, middle) + kEllipsis) <= width)
      fitting = middle;
    else
      longest = middle - 1;
  }
  // A surrogate pair is never split.
  if (fitting > 0 && IS_HIGH_SURROGATE(text[fitting - 1])) --fitting;
  return text.substr(0, fitting) + kEllipsis;
}

}  // namespace

// The old bitmap is released first, so a failure leaves the layer empty with zero sides rather
// than stale. The stored width and height are the clamped ones, which callers compare to decide
// whether to remake the layer.
bool Ex_ListView::Layer::Make(int w, int h) {
  Reset();
  w = LayerSide(w);
  h = LayerSide(h);
  if (w <= 0 || h <= 0) return false;
  GpBitmap* made = nullptr;
  // Premultiplied ARGB, so PaintItem converts its fill colours with Premultiplied.
  if (GdipCreateBitmapFromScan0(w, h, 0, PixelFormat32bppPARGB, nullptr, &made) != Ok) return false;
  bitmap.reset(made);
  GpGraphics* made_graphics = nullptr;
  // Without a graphics the bitmap cannot be drawn into, so it is dropped and the call fails.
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
  // The graphics draws into the bitmap, so it is released before it.
  graphics.reset();
  bitmap.reset();
  width = height = 0;
}

// ---- Geometry ---------------------------------------------------------------

void Ex_ListView::Layout() {
  // The content rectangle is the control less 2 pixels on each side; header, item area and item
  // view all start from it.
  const float width = static_cast<float>(Width()), height = static_cast<float>(Height());
  contentRect_ = RectF(2, 2, width - 4, height - 4);
  headerRect_ = itemArea_ = itemView_ = contentRect_;
  REAL fontHeight = 0;
  if (style_.Font() && Graphics()) GdipGetFontHeight(style_.Font(), Graphics(), &fontHeight);
  rowHeight_ = static_cast<int>(fontHeight) + 3;
  RectF box(0, 0, 0, 0);
  // Line height comes from measuring a sample, falling back to the font height when there is no
  // graphics or the measure fails.
  lineHeight_ = Graphics() && MeasureText(Graphics(), L"Ag", style_.Font(), style_.Format(),
                                          RectF(0, 0, 1000, 1000), box)
                    ? box.Height
                    : fontHeight;

  const int headerImage = ImageListImageSize(imageLists_[1]).cy;
  int headerHeight = 0;
  // The taller of row height and header image, plus 6: e.g. a font height of 16 gives 19-pixel
  // rows and a 25-pixel header unless header images are taller. A hidden header takes no height.
  if (!headerHidden_)
    headerHeight =
        (headerImage == 0 || headerImage < rowHeight_) ? rowHeight_ + 6 : headerImage + 6;
  headerRect_.Height = static_cast<float>(headerHeight);
  // Both rectangles below the header lose its height and keep their bottoms.
  for (RectF* rect : {&itemArea_, &itemView_}) {
    rect->Y += static_cast<float>(headerHeight);
    rect->Height -= static_cast<float>(headerHeight);
  }

  const int itemImage = ImageListImageSize(imageLists_[2]).cy;
  // E.g. a 19-pixel text row with 32-pixel images gives 59-pixel tile rows and 79-pixel tiles; a
  // 300-wide view holds 3 per row.
  if (viewMode_ == kTiles) {
    rowHeight_ += itemImage + 8;
    tileWidth_ = rowHeight_ + 20;
    // A view narrower than one tile still shows one per row.
    tilesPerRow_ = std::max(1, static_cast<int>(itemView_.Width / static_cast<float>(tileWidth_)));
  } else {
    // An image at least as tall as the text row sets the height (image + 6); otherwise the row
    // gains 3 more, e.g. 19 becomes 22.
    rowHeight_ = itemImage >= rowHeight_ ? itemImage + 6 : rowHeight_ + 3;
  }
  // Called after every rectangle and the row height are set.
  LayoutHook(headerRect_, itemArea_, itemView_);
}

int Ex_ListView::ContentWidth() const {
  // Outside report mode the content is as wide as the view.
  if (viewMode_ != kReport) return static_cast<int>(itemView_.Width);
  // Summed in 64 bits so many wide columns cannot overflow; e.g. columns of 200 and 300 in a
  // 400-wide area give 512, and a sum within the area gives the area.
  long long sum = 0;
  for (const Column& column : columns_) sum += column.width;
  const int area = static_cast<int>(itemArea_.Width);
  if (sum <= area) return area;
  // Room for the vertical bar beside the last column, as far as a layer
  // holds it.
  return static_cast<int>(std::min<long long>(sum + 12, kLargestLayerSide));
}

int Ex_ListView::ContentHeight() const {
  // Tiles round the row count up: 7 items at 3 per row with 59-pixel rows give 3 rows, 177 pixels.
  if (viewMode_ == kTiles) return (ItemCount() + Tiles() - 1) / Tiles() * rowHeight_;
  return ItemCount() * rowHeight_;
}

int Ex_ListView::MaximumScroll() const {
  // Scroll positions run from 0 to this; content that fits gives 0.
  return std::max(0, ContentHeight() - static_cast<int>(itemView_.Height));
}

// Rect in item-layer coordinates for a 1-based item: Y includes verticalOffset_ (zero or
// negative), so the first visible row lies near 0; X leaves out the horizontal offset, applied
// where the layer is placed. The item number is not checked.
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

// First item of the row at content height y; x is unused, so in tiles this is the row's first
// tile. E.g. y 100 with a step of 22 gives row 4: item 5, or item 13 at 3 tiles per row. Zero or
// negative y gives item 1.
int Ex_ListView::ItemAtY(float, float y) const {
  if (y <= 0) return 1;
  const int row = static_cast<int>(y / static_cast<float>(RowStep()));
  return viewMode_ == kTiles ? row * Tiles() + 1 : row + 1;
}

// x and y are in the space of Bounds(). Only rows in the visible range are tested. column defaults
// to 1 and is searched only in report mode when asked; a point past the last column keeps 1.
bool Ex_ListView::HitTest(float x, float y, int& item, int& column, bool wantColumn) {
  item = 0;
  column = 1;
  const RectF bounds = Bounds();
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
  // As large as the control's bitmap, which is all of the control shown.
  const Rect shown = BitmapArea(Bitmap());
  // On failure the old layer is already released and nothing is drawn.
  if (!backgroundLayer_.Make(shown.Width, shown.Height)) return;
  GpGraphics* graphics = backgroundLayer_.graphics.get();
  if (backgroundColour_ != 0) GdipGraphicsClear(graphics, backgroundColour_);
  if (border_ == kBorderNone) return;
  const RectF whole(0, 0, static_cast<float>(Width()), static_cast<float>(Height()));
  DrawBorder(graphics, whole, border_);
  // Border styles past dashed get a faint inner line one pixel in.
  if (border_ > kBorderDashed)
    DrawBorder(graphics, RectF(1, 1, whole.Width - 2, whole.Height - 2),
               ColourToArgb(0xFFFFFF, 51));
}

// Draws an optional image and a text into content, laid out by IconTextLayout for layoutMode; with
// mode 4 the text is not measured and takes zero width and the line height.
void Ex_ListView::PaintCell(GpGraphics* graphics, const RectF& content, const std::wstring& text,
                            int image, HIMAGELIST list, int alignment, Argb colour,
                            int layoutMode) {
  GdiplusBitmap icon = (list && image >= 0) ? ImageListBitmap(list, image) : nullptr;
  SizeF textSize(0, lineHeight_);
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
  // The alignment is set on the shared style format, so each cell sets its own before drawing.
  GdipSetStringFormatAlign(format, static_cast<StringAlignment>(alignment));
  const RectF place = WithLineMargins(textRect, style_.Font(), format);
  // The ellipsis is fitted to the width left inside the line margins.
  DrawText(graphics, place, WithEllipsis(graphics, text, style_.Font(), format, place.Width),
           style_.Font(), colour, format, kTextPlain);
}

// The header layer is as wide as the header or the content, whichever is more, so it can scroll
// with the rows. It is remade only when forced or resized; outside report mode nothing follows,
// leaving the horizontal bar and view height as they are.
void Ex_ListView::FitHeader(bool recreate) {
  const int width = LayerSide(std::max(static_cast<int>(headerRect_.Width), ContentWidth()));
  const int height = LayerSide(static_cast<int>(headerRect_.Height));
  if (!recreate && headerLayer_.bitmap && headerLayer_.width == width &&
      headerLayer_.height == height)
    return;
  if (!headerLayer_.Make(width, height)) headerLayer_.Reset();
  if (viewMode_ != kReport) return;
  // A layer wider than the item area shows the horizontal bar, which takes 10 pixels off the
  // view's height; the bar's maximum is what lies past the view less 2, e.g. 512 - 390 - 2 = 120.
  const bool wide = itemArea_.Width < static_cast<float>(width);
  horizontalBar_.Visible(wide ? 1 : 0);
  if (wide) {
    itemView_.Height = itemArea_.Height - 10;
    horizontalBar_.Maximum(width - static_cast<int>(itemView_.Width) - 2);
  } else {
    itemView_.Height = itemArea_.Height;
    // Nothing is left to scroll sideways.
    horizontalOffset_ = 0;
    horizontalBar_.Position(0);
  }
  UpdateBarSteps();
}

void Ex_ListView::RenderHeader(bool recreate) {
  FitHeader(recreate);
  GpGraphics* graphics = headerLayer_.graphics.get();
  if (!graphics) return;
  // Cleared to transparent, since a kept layer still holds the previous header.
  GdipGraphicsClear(graphics, 0);
  const int width = headerLayer_.width, height = headerLayer_.height;
  const RectF whole(0, 0, static_cast<float>(width), static_cast<float>(height));
  FillGradientRect(graphics, whole, ColourToArgb(0xFFFFFF, 204), ColourToArgb(0xFFFFFF, 153));
  int x = 0;
  for (const Column& column : columns_) {
    // Columns of zero width are skipped but still advance x by their width.
    if (column.width > 0) {
      const RectF content(static_cast<float>(x + 1), 1, static_cast<float>(column.width - 1),
                          static_cast<float>(height - 1));
      // A caption held to its cell, as in the rows.
      SetClipRect(graphics, RectF(static_cast<float>(x), 0, static_cast<float>(column.width),
                                  static_cast<float>(height)));
      PaintCell(graphics, content, column.text, column.headerImage, imageLists_[1],
                column.alignment, ColourToArgb(0x000000, 210), 4);
      ResetClip(graphics);
      const float lineX = static_cast<float>(x + column.width - 1);
      DrawLine(graphics, kLineColour, lineX, content.Y + 2, lineX, content.Y + content.Height - 3);
    }
    x += column.width;
  }
  // The bottom line sits on height - 2, the last header row StackLayers shows.
  DrawLine(graphics, kLineColour, 0, static_cast<float>(height - 2), static_cast<float>(width),
           static_cast<float>(height - 2));
}

void Ex_ListView::RenderItems(bool recreate, bool paint) {
  int width = static_cast<int>(itemArea_.Width);
  // A row taller than the area: the row cut by the view's bottom is held
  // whole, so scrolling on by a row paints just the one row it brings. No
  // more rows than the control's bitmap shows are held.
  const int shown = std::min(static_cast<int>(itemArea_.Height), BitmapArea(Bitmap()).Height);
  // E.g. a 300-pixel area and a 22-pixel step give a 322-pixel layer.
  const int height = LayerSide(shown + RowStep());
  if (viewMode_ == kReport) width = std::max(width, ContentWidth());
  width = LayerSide(width);
  const bool recreated =
      recreate || !itemLayer_.bitmap || itemLayer_.width != width || itemLayer_.height != height;
  // A failed Make leaves the layer empty; PaintItem then has no graphics and paints nothing.
  if (recreated) itemLayer_.Make(width, height);

  const int shownFirst = firstVisible_, shownLast = lastVisible_;
  // Updated even when paint is false. E.g. offset -100, step 22, view 300: first is item 5, and
  // the loop stops at 19, the first n whose n * 22 - 100 reaches the bottom. lastVisible_ may pass
  // the item count; PaintItem clears such rows.
  firstVisible_ = ItemAtY(0, static_cast<float>(-verticalOffset_));
  const float bottom = itemView_.Height - kEdgeTolerance;
  if (viewMode_ == kTiles) {
    int row = (firstVisible_ - 1) / Tiles();
    lastVisible_ = firstVisible_ + Tiles() - 1;
    // lastVisible_ ends a whole row of tiles; another row is added while the next row's top lies
    // above the bottom.
    while (static_cast<float>((row + 1) * rowHeight_ + verticalOffset_) < bottom) {
      ++row;
      lastVisible_ += Tiles();
    }
  } else {
    lastVisible_ = firstVisible_;
    while (static_cast<float>(lastVisible_ * RowStep() + verticalOffset_) < bottom) ++lastVisible_;
  }
  if (!paint) return;
  // A layer that still holds every row as painted at another offset is
  // moved, and only the rows it did not hold are painted. It holds the rows
  // it showed then: those below them lay in it unpainted.
  const int heldFirst = shownFirst, heldLast = shownLast;
  // How far the rows moved in the layer: from offset -100 to -140 it is -40, exposing the bottom
  // 40 pixels; a positive shift exposes the top. A shift as large as the layer keeps nothing.
  const int shift = verticalOffset_ - paintedOffset_;
  const bool reusable = !recreated && !layerStale_ && std::abs(shift) < itemLayer_.height;
  float exposedTop = 0, exposedBottom = static_cast<float>(itemLayer_.height);
  if (reusable) {
    ShiftRows(itemLayer_.bitmap.get(), shift);
    if (shift > 0)
      exposedBottom = static_cast<float>(shift);
    else
      exposedTop = static_cast<float>(itemLayer_.height + shift);
  }
  paintedOffset_ = verticalOffset_;
  layerStale_ = false;
  for (int n = firstVisible_; n <= lastVisible_; ++n) {
    const RectF row = ItemRect(n);
    // A row is repainted when the old layer did not hold it or it reaches into the exposed band;
    // held rows wholly in the kept part are only moved.
    const bool held = reusable && n >= heldFirst && n <= heldLast;
    if (!held || (row.Y < exposedBottom && row.Y + row.Height > exposedTop))
      PaintItem(this, n, false);
  }
}

void Ex_ListView::PaintItem(Ex_Control* control, int item, bool present) {
  if (!InItemLayer(item)) return;
  GpGraphics* graphics = itemLayer_.graphics.get();
  if (!graphics) return;
  // The layer holds rows for the offset it was painted at.
  if (verticalOffset_ != paintedOffset_) layerStale_ = true;
  const RectF row = ItemRect(item);
  const Rect pixels(static_cast<INT>(row.X), static_cast<INT>(row.Y), static_cast<INT>(row.Width),
                    static_cast<INT>(row.Height));
  // Items past the end, as lastVisible_ may name, are cleared to transparent so no old row shows
  // there.
  if (!ValidItem(item)) {
    FillPixels(itemLayer_.bitmap.get(), pixels, 0);
    if (present) PresentArea(VisiblePart(item));
    return;
  }
  const Item& entry = items_[item - 1];
  Ex_Window* window = WindowObject();
  const COLORREF theme = window ? window->ThemeColour() : 0;
  Argb background = 0;
  Argb colour = entry.textColour;
  if (entry.state == kHot) {
    // Hot and selected backgrounds default to the window's theme colour at alpha 51 and 102; zero
    // marks a colour as unset.
    background = hotBackground_ ? hotBackground_ : ColourToArgb(theme, 51);
    if (hotTextColour_) colour = hotTextColour_;
  } else if (entry.state == kSelected) {
    background = selectedBackground_ ? selectedBackground_ : ColourToArgb(theme, 102);
    if (selectedTextColour_) colour = selectedTextColour_;
  }
  // The layer is premultiplied, so the fill colour is converted first.
  FillPixels(itemLayer_.bitmap.get(), pixels, Premultiplied(background));
  SetClipRect(graphics, row);

  HIMAGELIST images = imageLists_[2];
  if (viewMode_ == kReport) {
    // Indent in image widths, applied only to the first column by narrowing its content from the
    // left.
    const float indent =
        static_cast<float>(entry.indent) * static_cast<float>(ImageListImageSize(images).cx);
    int x = 0;
    for (int c = 0; c < ColumnCount(); ++c) {
      const Column& column = columns_[static_cast<size_t>(c)];
      if (column.width > 0) {
        const RectF cell(static_cast<float>(x), row.Y, static_cast<float>(column.width),
                         row.Height);
        // Content is inset 1 pixel at the left and top, 2 at the right and 1 at the bottom.
        RectF content(cell.X + 1, cell.Y + 1, cell.Width - 3, cell.Height - 2);
        if (c == 0) OffsetRect(indent, 0, -indent, 0, content);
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
      // Zero-width columns still advance x, keeping cells aligned with the header's captions.
      x += column.width;
    }
  } else {
    RectF place = row;
    // Tiles are inset 1 pixel all round; other views fill the whole row.
    if (viewMode_ == kTiles) OffsetRect(1, 1, -2, -2, place);
    PaintCell(graphics, place, entry.texts[0], entry.images[0], images, StringAlignmentNear, colour,
              viewMode_ == kTiles ? 3 : 0);
  }
  if (viewMode_ != kTiles && (gridLines_ & kHorizontalLines)) {
    // Horizontal grid lines lie on the row's last pixel row and are not drawn between tiles.
    const float lineY = row.Y + row.Height - 1;
    DrawLine(graphics, kLineColour, row.X, lineY, row.X + row.Width, lineY);
  }
  // The focused list marks its current row, as long as it has the focus.
  if (control && window && window->Focus() == this && item == currentItem_ &&
      entry.state == kSelected)
    DrawBorder(graphics, row, kBorderDashed);
  ResetClip(graphics);
  if (present) PresentArea(VisiblePart(item));
}

// Part of the row shown through the view, in control coordinates: the layer sits at itemArea_'s
// origin and slides by horizontalOffset_.
RectF Ex_ListView::VisiblePart(int item) const {
  RectF row = ItemRect(item);
  row.X += itemArea_.X + static_cast<float>(horizontalOffset_);
  row.Y += itemArea_.Y;
  return Intersection(row, itemView_);
}

// The same part in the space of Bounds(), as HitTest takes it; an empty RectF when the item is
// invalid or scrolled wholly out.
RectF Ex_ListView::ShownItemRect(int item) {
  if (!ValidItem(item)) return RectF();
  RectF shown = VisiblePart(item);
  if (shown.Width <= 0 || shown.Height <= 0) return RectF();
  const RectF bounds = Bounds();
  shown.X += bounds.X;
  shown.Y += bounds.Y;
  return shown;
}

void Ex_ListView::PresentArea(const RectF& area) {
  const Rect whole = BitmapArea(Bitmap());
  // Rounded outwards to whole pixels and held to the bitmap: e.g. X 10.5 and width 20.2 cover
  // columns 10 to 30.
  const INT left = std::max(static_cast<INT>(area.X), 0);
  const INT top = std::max(static_cast<INT>(area.Y), 0);
  const INT right = std::min(static_cast<INT>(std::ceil(area.X + area.Width)), whole.Width);
  const INT bottom = std::min(static_cast<INT>(std::ceil(area.Y + area.Height)), whole.Height);
  if (right <= left || bottom <= top) return;
  const Rect target(left, top, right - left, bottom - top);
  PaintContext context;
  // The layers are stacked here pixel by pixel, over every pixel of the
  // area, so the bitmap needs no clearing first.
  if (!PaintBegin(this, context, MakeRect(left, top, target.Width, target.Height), false)) return;
  StackLayers(target);
  PaintEnd(this, context);
  Ex_Window* window = WindowObject();
  // The bitmap is updated even while hidden or with redraw off; only the window's recomposition is
  // skipped.
  if (!window || !Visible() || !RedrawEnabled()) return;
  // Only this area of the window is composed again.
  const RectF bounds = Bounds();
  window->QueueRedraw(RectF(bounds.X + static_cast<float>(left), bounds.Y + static_cast<float>(top),
                            static_cast<float>(target.Width), static_cast<float>(target.Height)),
                      kRedrawAppend);
}

void Ex_ListView::StackLayers(const Rect& target) {
  // The locked area may be smaller than target, so every later coordinate comes from it.
  const LockedPixels out(Bitmap(), target);
  if (out.Empty()) return;
  const Rect area = out.Area();
  const LockedPixels background(backgroundLayer_.bitmap.get(), area);
  // The header is drawn where it shows, less its last column and row of
  // pixels; the rows show through the item view.
  const bool header = !headerHidden_ && headerLayer_.bitmap;
  const int headerLeft = static_cast<int>(headerRect_.X),
            headerTop = static_cast<int>(headerRect_.Y);
  const int headerRight = headerLeft + static_cast<int>(headerRect_.Width) - 1;
  const int headerBottom = headerTop + static_cast<int>(headerRect_.Height) - 1;
  const int headerX = headerLeft + horizontalOffset_;
  // In header-layer coordinates: the header moves with horizontalOffset_ like the rows.
  const Rect headerSource(area.X - headerX, area.Y - headerTop, area.Width, area.Height);
  const LockedPixels headerPixels(header ? headerLayer_.bitmap.get() : nullptr, headerSource);
  const int viewLeft = static_cast<int>(itemView_.X), viewTop = static_cast<int>(itemView_.Y);
  const int viewRight = viewLeft + static_cast<int>(itemView_.Width);
  const int viewBottom = viewTop + static_cast<int>(itemView_.Height);
  const int itemsX = static_cast<int>(itemArea_.X) + horizontalOffset_;
  const int itemsY = static_cast<int>(itemArea_.Y);
  const LockedPixels items(itemLayer_.bitmap.get(),
                           Rect(area.X - itemsX, area.Y - itemsY, area.Width, area.Height));
  auto inside = [](const LockedPixels& pixels, int x, int y) {
    if (pixels.Empty()) return false;
    const Rect& a = pixels.Area();
    return x >= a.X && y >= a.Y && x < a.X + a.Width && y < a.Y + a.Height;
  };
  for (int y = area.Y; y < area.Y + area.Height; ++y) {
    std::uint32_t* row = out.Row(y);
    // Inside the header band the header pixel alone is used, with no background under it; one
    // outside its lock stays transparent.
    const bool headerRow = header && y >= headerTop && y < headerBottom;
    const bool viewRow = y >= viewTop && y < viewBottom;
    for (int x = area.X; x < area.X + area.Width; ++x) {
      std::uint32_t pixel = 0;
      if (headerRow && x >= headerLeft && x < headerRight) {
        const int hx = x - headerX, hy = y - headerTop;
        if (inside(headerPixels, hx, hy)) pixel = headerPixels.Row(hy)[hx - headerPixels.Area().X];
      } else {
        // Elsewhere the background is taken, and the item layer is laid over it only inside
        // itemView_.
        if (inside(background, x, y)) pixel = background.Row(y)[x - background.Area().X];
        const int ix = x - itemsX, iy = y - itemsY;
        if (viewRow && x >= viewLeft && x < viewRight && inside(items, ix, iy))
          pixel = Over(items.Row(iy)[ix - items.Area().X], pixel);
      }
      // Pixels covered by no layer are written as 0.
      row[x - area.X] = pixel;
    }
  }
}

void Ex_ListView::Compose() {
  // Restacks every layer over the whole control.
  PresentArea(RectF(0, 0, static_cast<float>(Width()), static_cast<float>(Height())));
}

bool Ex_ListView::RedrawItem(Ex_Control* control, int item) {
  // Returns false without painting when the item is outside the layer's rows.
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
  // If item lies past lastVisible_, the rect stays empty and nothing is presented.
  PresentArea(changed);
  return true;
}
