#include <windowsx.h>

#include <algorithm>
#include <climits>

#include "ui/controls/list_view.h"

namespace {

// Modifier keys of a mouse message. The second press of a double click
// carries the framework's mark instead, so the keyboard is asked then.
WPARAM KeyState(WPARAM wParam) {
  if (wParam != kDoubleClickMark) return wParam;
  WPARAM keys = 0;
  if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
  if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
  return keys;
}

}  // namespace

// ---- Scroll bars ------------------------------------------------------------

void Ex_ListView::CreateScrollBars() {
  const int x = Left(), y = Top();
  ScrollBarOptions horizontal;
  horizontal.orientation = 1;
  horizontal.arrowStep = 5;
  horizontal.visible = false;
  // A press on a track pages the view, one on an arrow steps it at once.
  horizontal.stepsOnPress = true;
  horizontalBar_.Create(static_cast<Ex_Control*>(this), x, y, 10, 10, horizontal);
  horizontalBar_.SetChangeHandler(
      [this](Ex_Control*, int position) { OnHorizontalScroll(position); });
  ScrollBarOptions vertical;
  vertical.orientation = 2;
  vertical.visible = false;
  vertical.stepsOnPress = true;
  verticalBar_.Create(static_cast<Ex_Control*>(this), x, y, 10, 10, vertical);
  verticalBar_.SetChangeHandler([this](Ex_Control*, int position) { OnVerticalScroll(position); });
  // A press on a bar leaves the keyboard (and the wheel) with the list.
  horizontalBar_.Focusable(0);
  verticalBar_.Focusable(0);
  firstVisible_ = lastVisible_ = 1;
}

void Ex_ListView::PlaceScrollBars() {
  const float x = static_cast<float>(Left()) + itemArea_.X;
  const float y = static_cast<float>(Top()) + itemArea_.Y;
  const float w = itemArea_.Width, h = itemArea_.Height;
  const float besideVertical = static_cast<float>(ContentHeight()) > h ? 10.0f : 0.0f;
  horizontalBar_.SetBounds(x + 1, y + h - 10, w - 2 - besideVertical, 10);
  verticalBar_.SetBounds(x + w - 10, y + 1, 10, h - 2);
}

void Ex_ListView::OnHorizontalScroll(int position) {
  horizontalOffset_ = -position;
  Compose();
}

void Ex_ListView::OnVerticalScroll(int position) {
  // A position from outside the bar (4115) may lie before the first row or
  // past the last.
  verticalOffset_ = -std::clamp(position, 0, MaximumScroll());
  RenderItems(false, true);
  // Header and background stay as they are.
  PresentArea(itemArea_);
}

void Ex_ListView::UpdateBarSteps() {
  horizontalBar_.PageStep(std::max(1, static_cast<int>(itemView_.Width)));
  verticalBar_.PageStep(std::max(1, static_cast<int>(itemView_.Height)));
  verticalBar_.ArrowStep(RowStep());
}

void Ex_ListView::ScrollHorizontally(int position) {
  position = std::clamp(position, 0, std::max(0, horizontalBar_.Maximum()));
  if (position == -horizontalOffset_) return;
  horizontalBar_.LockRedraw();
  horizontalBar_.Position(position);
  horizontalBar_.UnlockRedraw();
  OnHorizontalScroll(position);
}

void Ex_ListView::ScrollVertically(int position) {
  position = std::clamp(position, 0, MaximumScroll());
  // The bar's new picture is shown with the rows, in one composition of the
  // window instead of two.
  verticalBar_.LockRedraw();
  verticalBar_.Position(position);
  verticalBar_.UnlockRedraw();
  OnVerticalScroll(position);
}

// ---- Messages ---------------------------------------------------------------

LRESULT Ex_ListView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT preview = PreviewMessage(message, wParam, lParam);
  if (preview != -1) return preview;
  switch (message) {
    case kMsgCreated:
      Layout();
      CreateScrollBars();
      RenderBackground();
      RenderHeader();
      RenderItems(true);
      PlaceScrollBars();
      break;
    case kMsgDestroying:
      backgroundLayer_.Reset();
      headerLayer_.Reset();
      itemLayer_.Reset();
      items_.clear();
      columns_.clear();
      selection_.clear();
      ReleaseFont();
      style_.ReleaseFormat();
      firstVisible_ = lastVisible_ = hotItem_ = hotColumn_ = currentItem_ = 0;
      std::fill(followedItems_.begin(), followedItems_.end(), 0);
      horizontalOffset_ = verticalOffset_ = 0;
      contentUpdatePending_ = false;
      break;
    case kMsgPaint:
      // A repaint asked for from outside paints every layer anew: whatever
      // they draw from may have changed (the image list, the theme).
      RenderBackground();
      RenderHeader();
      RenderItems(true, true);
      Compose();
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(lParam);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      OnPress(message, wParam, lParam);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      OnRelease(message, lParam);
      break;
    case WM_MOUSEWHEEL:
      OnWheel(wParam);
      break;
    case WM_MOUSEHWHEEL:
      OnHorizontalWheel(wParam);
      break;
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      // Enter belongs to the list's own key handlers (it acts on the
      // selected row); the window must not also click the focused control.
      if (wParam == VK_RETURN) return 0;
      break;
    case kMsgFocusGained:
    case kMsgFocusLost:
      PaintItem(this, currentItem_, true);
      break;
    case kMsgMouseLeft:
      OnMouseLeft();
      break;
    case kMsgResized:
      OnResized();
      break;
    case kMsgOpacityChanged:
      horizontalBar_.Opacity(static_cast<int>(lParam));
      verticalBar_.Opacity(static_cast<int>(lParam));
      break;
    case kMsgSkinChanged:
      if (singleSelection_) {
        PaintItem(this, currentItem_, true);
      } else {
        layerStale_ = true;
        RenderItems(false, true);
        Compose();
      }
      break;
    case kRowChanged:
      OnRowChanged(static_cast<int>(wParam), static_cast<int>(lParam));
      break;
    case kItemsRemoved:
      OnItemsRemoved();
      AnnounceRowsChanged();
      break;
    case kScrollTo:
      ScrollVertically(static_cast<int>(std::clamp<LPARAM>(lParam, 0, INT_MAX)));
      break;
    case kContentChanged:
      UpdateContent();
      AnnounceRowsChanged();
      break;
    case kColumnsChanged:
      RenderHeader();
      if (lParam == 1) RenderItems(true, true);
      UpdateContent();
      Compose();
      break;
    default:
      break;
  }
  return -1;
}

void Ex_ListView::RequestContentUpdate() {
  // One pending update serves every change made before it runs.
  if (contentUpdatePending_) return;
  contentUpdatePending_ = true;
  PostControlMessage(kContentChanged, 0, 0);
}

void Ex_ListView::UpdateContent() {
  contentUpdatePending_ = false;
  switch (FitContent()) {
    case ContentFit::kRowsMoved:
      RenderItems(false, true);
      Compose();
      break;
    case ContentFit::kViewNarrowed:
      Compose();
      break;
    case ContentFit::kUnchanged:
      break;
  }
}

Ex_ListView::ContentFit Ex_ListView::FitContent() {
  const int contentHeight = ContentHeight();
  ContentFit fit = ContentFit::kUnchanged;
  if (static_cast<float>(contentHeight) <= itemView_.Height) {
    verticalBar_.Visible(0);
    if (verticalOffset_ != 0) {
      verticalOffset_ = 0;
      verticalBar_.Position(0);
      fit = ContentFit::kRowsMoved;
    }
    if (itemView_.Width != itemArea_.Width) {
      itemView_.Width = itemArea_.Width;
      fit = ContentFit::kRowsMoved;
    }
    horizontalBar_.Width(static_cast<int>(itemArea_.Width) - 2);
    UpdateBarSteps();
    return fit;
  }
  verticalBar_.Visible(1);
  if (itemView_.Width != itemArea_.Width - 10) {
    itemView_.Width = itemArea_.Width - 10;
    fit = ContentFit::kViewNarrowed;
  }
  const int maximum = MaximumScroll();
  verticalBar_.Maximum(maximum);
  horizontalBar_.Width(static_cast<int>(itemView_.Width) - 2);
  UpdateBarSteps();
  // Fewer rows than before may leave the view past the last one.
  if (-verticalOffset_ > maximum) {
    verticalOffset_ = -maximum;
    verticalBar_.Position(maximum);
    fit = ContentFit::kRowsMoved;
  }
  return fit;
}

void Ex_ListView::OnRowChanged(int change, int item) {
  if (change == kRedrawRow) {
    RedrawItem(this, item);
    return;
  }
  RedrawFrom(this, item);
  // A row inserted or deleted above the view moves every row in it.
  if (item < firstVisible_ && verticalBar_.Visible()) {
    if (change == kRowDeleted) verticalOffset_ = std::max(verticalOffset_, -MaximumScroll());
    layerStale_ = true;
    RenderItems(false, true);
    Compose();
  }
}

void Ex_ListView::OnItemsRemoved() {
  horizontalBar_.Position(0);
  verticalBar_.Position(0);
  UpdateContent();
  layerStale_ = true;
  RenderItems(false, true);
  Compose();
}

void Ex_ListView::OnResized() {
  // Only the geometry: the repaint that follows every resize paints each
  // layer once, for the view as it is fitted here.
  Layout();
  FitHeader(true);
  PlaceScrollBars();
  FitContent();
}

// ---- Mouse ------------------------------------------------------------------

void Ex_ListView::OnMouseMove(LPARAM lParam) {
  int item = 0, column = 0;
  HitTest(static_cast<float>(GET_X_LPARAM(lParam)), static_cast<float>(GET_Y_LPARAM(lParam)), item,
          column, true);
  if (!item) {
    ShowTooltip(Text());
    if (!IsSelected(hotItem_)) SetState(hotItem_, kNormal);
    hotItem_ = 0;
    return;
  }
  if (hoverSelection_) {
    if (item != currentItem_) {
      item = CallHandlerFollowing(pressHandler_, item);
      SetState(currentItem_, kNormal);
      SetState(item, kSelected);
      currentItem_ = item;
    }
    return;
  }
  if (item == hotItem_ && column != hotColumn_) {
    ShowTooltip(GetItemText(item, column));
  } else if (item != hotItem_) {
    ShowTooltip(GetItemText(item, column));
    if (!IsSelected(hotItem_)) SetState(hotItem_, kNormal);
    if (!IsSelected(item)) SetState(item, kHot);
  }
  hotItem_ = item;
  hotColumn_ = column;
}

void Ex_ListView::OnPress(UINT message, WPARAM wParam, LPARAM lParam) {
  int item = 0, column = 0;
  if (!HitTest(static_cast<float>(GET_X_LPARAM(lParam)), static_cast<float>(GET_Y_LPARAM(lParam)),
               item, column))
    return;
  item = CallHandlerFollowing(pressHandler_, item);
  if (!item) return;
  const WPARAM keys = KeyState(wParam);
  // The row is current before it is painted selected: it carries the
  // focus mark.
  const int previous = std::exchange(currentItem_, item);
  if (singleSelection_) {
    if (previous != item) SetState(previous, kNormal);
    SetState(item, kSelected);
  } else if (keys & MK_CONTROL) {
    if (IsSelected(item)) {
      std::erase(selection_, item);
      SetState(item, kNormal);
    } else {
      selection_.push_back(item);
      SetState(item, kSelected);
    }
  } else if (keys & MK_SHIFT) {
    for (int selected : selection_)
      if (ValidItem(selected)) items_[selected - 1].state = kNormal;
    selection_.clear();
    // The current item anchors the range; without one the range is the item.
    SelectRange(ValidItem(previous) ? previous : item, item);
    // The current item stays the anchor.
    if (ValidItem(previous)) currentItem_ = previous;
    layerStale_ = true;
    RenderItems(false, true);
    Compose();
    return;
  } else if (message == WM_LBUTTONDOWN || !IsSelected(item)) {
    ClearSelectionStates(item);
    if (previous != item) SetState(previous, kNormal);
    selection_.push_back(item);
    SetState(item, kSelected);
  }
}

void Ex_ListView::OnRelease(UINT message, LPARAM lParam) {
  int item = 0, column = 0;
  HitTest(static_cast<float>(GET_X_LPARAM(lParam)), static_cast<float>(GET_Y_LPARAM(lParam)), item,
          column);
  if (item && item == currentItem_)
    CallHandler(message == WM_LBUTTONUP ? clickHandler_ : rightClickHandler_, this, currentItem_);
}

void Ex_ListView::OnMouseLeft() {
  if (!IsSelected(hotItem_)) SetState(hotItem_, kNormal);
  hotItem_ = 0;
}

void Ex_ListView::OnWheel(WPARAM wParam) {
  if (!verticalBar_.Visible()) return;
  const int page = std::max(1, static_cast<int>(itemView_.Height) / RowStep());
  const int rows = wheelRows_.Add(GET_WHEEL_DELTA_WPARAM(wParam), WheelLinesPerNotch(page));
  if (rows == 0) return;
  // A positive delta turns the wheel away from the user: towards the start.
  const long long position =
      static_cast<long long>(-verticalOffset_) - static_cast<long long>(rows) * RowStep();
  ScrollVertically(static_cast<int>(std::clamp<long long>(position, 0, MaximumScroll())));
}

void Ex_ListView::OnHorizontalWheel(WPARAM wParam) {
  if (!horizontalBar_.Visible()) return;
  const int characters =
      wheelCharacters_.Add(GET_WHEEL_DELTA_WPARAM(wParam), WheelCharactersPerNotch());
  if (characters == 0) return;
  // A positive delta tilts the wheel to the right: towards the end. A
  // character is taken as half the line height, a Latin letter's width.
  const int characterWidth = std::max(1, static_cast<int>(lineHeight_ / 2));
  const long long position = static_cast<long long>(-horizontalOffset_) +
                             static_cast<long long>(characters) * characterWidth;
  ScrollHorizontally(static_cast<int>(std::clamp<long long>(position, 0, INT_MAX)));
}

// ---- Keys -------------------------------------------------------------------

void Ex_ListView::OnKeyDown(WPARAM key) {
  if (viewMode_ == kReport && (key == VK_LEFT || key == VK_RIGHT)) {
    const int step = horizontalBar_.ArrowStep();
    if (horizontalBar_.Visible())
      ScrollHorizontally(-horizontalOffset_ + (key == VK_LEFT ? -step : step));
    return;
  }
  int item = KeyTarget(key);
  if (!item) return;
  // Already the one selected row: only brought into the view.
  if (item != currentItem_ || !IsSelected(item) || SelectionCount() > 1) {
    item = CallHandlerFollowing(pressHandler_, item);
    if (!item) return;
    SelectedIndex(item);
  }
  ScrollRowIntoView(item);
}

int Ex_ListView::KeyTarget(WPARAM key) const {
  const int count = ItemCount();
  if (count == 0) return 0;
  // Without a current item every key starts from the first row.
  const int current = ValidItem(currentItem_) ? currentItem_ : 0;
  const int across = viewMode_ == kTiles ? Tiles() : 1;
  const int page = std::max(1, static_cast<int>(itemView_.Height) / RowStep()) * across;
  auto from = [current](int step) { return current ? current + step : 1; };
  int target = 0;
  switch (key) {
    case VK_UP:
      target = from(-across);
      break;
    case VK_DOWN:
      target = from(across);
      break;
    case VK_LEFT:
    case VK_RIGHT:
      if (viewMode_ != kTiles) return 0;
      target = from(key == VK_LEFT ? -1 : 1);
      break;
    case VK_PRIOR:
      target = from(-page);
      break;
    case VK_NEXT:
      target = from(page);
      break;
    case VK_HOME:
      target = 1;
      break;
    case VK_END:
      target = count;
      break;
    default:
      return 0;
  }
  return std::clamp(target, 1, count);
}

void Ex_ListView::ScrollRowIntoView(int item) {
  if (!ValidItem(item)) return;
  const int position = -verticalOffset_;
  const int top = static_cast<int>(ItemRect(item).Y) + position;
  const int view = static_cast<int>(itemView_.Height);
  int target = position;
  if (top < position || view < RowStep()) {
    target = top;
  } else if (top + RowStep() > position + view) {
    target = top + RowStep() - view;
  }
  if (target != position) ScrollVertically(target);
}
