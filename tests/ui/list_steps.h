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
// A word that is none of these fails the test: a misspelt table row must
// not quietly test nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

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

  // Plays one word; false (and a failure of the test) for a word that
  // means nothing.
  bool Step(const std::string& word) {
    if (!Play(word)) {
      ADD_FAILURE() << "unknown step \"" << word << "\"";
      return false;
    }
    return true;
  }

 private:
  // `text` wholly a number, with a sign when `withSign` asks for one.
  static bool Number(std::string_view text, int& value, bool withSign = false) {
    if (withSign) {
      if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
      if (text[0] == '+') text.remove_prefix(1);
    }
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
  }

  bool Play(const std::string& word) {
    if (word.size() < 2) return false;
    const char kind = word[0];
    const std::string_view value = word.size() > 2 ? std::string_view(word).substr(2) : "";
    int n = 0;
    if (kind == 'w' || kind == 'W') {
      if (!Number(std::string_view(word).substr(1), n, true) || n == 0) return false;
      for (int i = 0; i < std::abs(n); ++i) {
        Wheel(n < 0 ? -1 : 1);
        if (kind == 'w') Pump();
      }
      return true;
    }
    if (word == "tv+" || word == "tv-" || word == "th+" || word == "th-") {
      ClickTrack(word[1] == 'v' ? list_.VerticalBar() : list_.HorizontalBar(), word[2] == '+');
      return true;
    }
    if (word == "a+" || word == "a-") {
      Ex_ScrollBar& bar = list_.HorizontalBar();
      Click(InWindow(bar, word[1] == '+' ? bar.SecondArrowRect() : bar.FirstArrowRect()));
      return true;
    }
    if (word[1] != ':') return false;
    if (kind == 'k') {
      static const struct {
        const char* name;
        WPARAM key;
      } keys[] = {{"Down", VK_DOWN}, {"Up", VK_UP},   {"PgDn", VK_NEXT}, {"PgUp", VK_PRIOR},
                  {"Home", VK_HOME}, {"End", VK_END}, {"Left", VK_LEFT}, {"Right", VK_RIGHT}};
      for (const auto& k : keys) {
        if (value != k.name) continue;
        SendMessageW(window_, WM_KEYDOWN, k.key, 0);
        return true;
      }
      return false;
    }
    if (!Number(value, n) || n < 0) return false;
    switch (kind) {
      case 'v':
      case 'h':
        if (n > 10) return false;
        DragThumb(kind == 'v' ? list_.VerticalBar() : list_.HorizontalBar(),
                  static_cast<float>(n) / 10);
        return true;
      case 'm':
        Move(n ? ShownRow(n) : away_, 0);
        return true;
      case 'c':
      case 'r': {
        if (n == 0) return false;
        const POINT p = ShownRow(n);
        Move(p, 0);
        const UINT down = kind == 'c' ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
        SendMessageW(window_, down, kind == 'c' ? MK_LBUTTON : MK_RBUTTON, At(p));
        SendMessageW(window_, down + 1, 0, At(p));
        return true;
      }
      default:
        return false;
    }
  }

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
