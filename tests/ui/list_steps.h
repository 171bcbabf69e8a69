#pragma once
// Input to a list view on its window as a user gives it, one step per word,
// so a sequence of input is one line of a test's table:
//   w+N / w-N  N wheel notches up / down, each handled before the next
//   W+N / W-N  N notches sent at once (a fast burst)
//   v:F / h:F  drag the vertical / horizontal thumb to F tenths of its track
//   tv+ tv- th+ th-  click the track after / before the thumb
//   a+ a-      click the horizontal bar's right / left arrow
//   k:NAME     a key: Down Up PgDn PgUp Home End Left Right
//   m:N        the pointer over the view's Nth shown row; m:0 away from it
//   c:N r:N    click / right-click the view's Nth shown row
#include <windows.h>

#include <cstdlib>
#include <string>

#include "tests/ui/pump.h"
#include "ui/controls/list_view.h"

class ListSteps {
 public:
  // `away` is a point of the window outside the list.
  ListSteps(HWND window, Ex_ListView& list, POINT away) : window_(window), list_(list), away_(away) {}

  // A window point of the middle of the view's `n`th shown row (from 1).
  POINT ShownRow(int n) const {
    const RectF view = list_.ItemView();
    const int offset = list_.VerticalOffset() % list_.RowHeight();
    return POINT{list_.Left() + static_cast<int>(view.X) + 60,
                 list_.Top() + static_cast<int>(view.Y) + offset + (n - 1) * list_.RowHeight() +
                     list_.RowHeight() / 2};
  }

  void Step(const std::string& word) {
    const char kind = word[0];
    const std::string value = word.size() > 2 ? word.substr(2) : "";
    if (kind == 'w') {
      const int notches = std::stoi(word.substr(1));
      for (int i = 0; i < std::abs(notches); ++i) {
        Wheel(notches < 0 ? -1 : 1);
        Pump();
      }
    } else if (kind == 'W') {
      const int notches = std::stoi(word.substr(1));
      for (int i = 0; i < std::abs(notches); ++i) Wheel(notches < 0 ? -1 : 1);
    } else if ((kind == 'v' || kind == 'h') && word.size() > 1 && word[1] == ':') {
      DragThumb(kind == 'v' ? list_.VerticalBar() : list_.HorizontalBar(),
                static_cast<float>(std::stoi(value)) / 10);
    } else if (kind == 't') {
      ClickTrack(word[1] == 'v' ? list_.VerticalBar() : list_.HorizontalBar(), word[2] == '+');
    } else if (kind == 'a') {
      Ex_ScrollBar& bar = list_.HorizontalBar();
      Click(InWindow(bar, word[1] == '+' ? bar.SecondArrowRect() : bar.FirstArrowRect()));
    } else if (kind == 'k') {
      static const struct {
        const char* name;
        WPARAM key;
      } keys[] = {{"Down", VK_DOWN}, {"Up", VK_UP},   {"PgDn", VK_NEXT}, {"PgUp", VK_PRIOR},
                  {"Home", VK_HOME}, {"End", VK_END}, {"Left", VK_LEFT}, {"Right", VK_RIGHT}};
      for (const auto& k : keys)
        if (value == k.name) SendMessageW(window_, WM_KEYDOWN, k.key, 0);
    } else if (kind == 'm') {
      const int n = std::stoi(value);
      Move(n ? ShownRow(n) : away_, 0);
    } else if (kind == 'c' || kind == 'r') {
      const POINT p = ShownRow(std::stoi(value));
      Move(p, 0);
      const UINT down = kind == 'c' ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
      SendMessageW(window_, down, kind == 'c' ? MK_LBUTTON : MK_RBUTTON, At(p));
      SendMessageW(window_, down + 1, 0, At(p));
    }
  }

 private:
  static LPARAM At(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }
  static POINT InWindow(Ex_Control& control, const RectF& part) {
    const RectF b = control.Bounds();
    return POINT{static_cast<int>(b.X + part.X + part.Width / 2),
                 static_cast<int>(b.Y + part.Y + part.Height / 2)};
  }
  void Move(POINT p, WPARAM keys) {
    SendMessageW(window_, WM_MOUSEMOVE, keys, At(p));
  }
  void Click(POINT p) {
    Move(p, 0);
    SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, At(p));
    SendMessageW(window_, WM_LBUTTONUP, 0, At(p));
  }
  // The system gives the wheel's pointer in screen coordinates.
  void Wheel(int direction) {
    POINT p = ShownRow(3);
    Move(p, 0);
    ClientToScreen(window_, &p);
    SendMessageW(window_, WM_MOUSEWHEEL,
                 MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(direction * WHEEL_DELTA))),
                 MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
  }
  void DragThumb(Ex_ScrollBar& bar, float fraction) {
    const RectF thumb = bar.ThumbRect(), track = bar.TrackRect();
    const POINT from = InWindow(bar, thumb);
    POINT to = from;
    const RectF b = bar.Bounds();
    if (bar.Horizontal())
      to.x = static_cast<int>(b.X + track.X + (track.Width - thumb.Width) * fraction +
                              thumb.Width / 2);
    else
      to.y = static_cast<int>(b.Y + track.Y + (track.Height - thumb.Height) * fraction +
                              thumb.Height / 2);
    Move(from, 0);
    SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, At(from));
    for (int step = 1; step <= 4; ++step)
      Move(POINT{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4},
           MK_LBUTTON);
    SendMessageW(window_, WM_LBUTTONUP, 0, At(to));
  }
  void ClickTrack(Ex_ScrollBar& bar, bool after) {
    const RectF thumb = bar.ThumbRect(), track = bar.TrackRect();
    RectF part = track;
    if (bar.Horizontal()) {
      part.X = after ? thumb.X + thumb.Width + 1 : track.X + 1;
      part.Width = 1;
    } else {
      part.Y = after ? thumb.Y + thumb.Height + 1 : track.Y + 1;
      part.Height = 1;
    }
    Click(InWindow(bar, part));
  }

  HWND window_;
  Ex_ListView& list_;
  POINT away_;
};
