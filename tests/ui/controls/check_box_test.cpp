/*
 * Exercises Ex_CheckBox inside a 320 × 240 ControlsTest window: toggling by mouse and keys, what a
 * click handler sees, a press released elsewhere, a click posted before the box is destroyed,
 * stored values above 1, which tick-strip cell each state draws, caption placement and the focus
 * outline. SetUp makes one box and binds a kMsgClick handler that appends Checked() to
 * seenByHandler. The tests can therefore check when the toggle happens relative to the handler.
 * Pictures are checked by reading the control's own bitmap through PixelOf and Find.
 */
#include <vector>

#include "tests/ui/controls/controls_window.h"
#include "ui/controls/check_box.h"
#include "ui/framework/embedded_images.h"
#include "ui/framework/images.h"

namespace {

using Gdiplus::ARGB;

class CheckBoxTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The box spans x 20–140 and y 20–50 of the window, so Click(60, 35) lands inside it.
    box.Create(hwnd, 20, 20, 120, 30, "隐藏收费项目");
    box.BindEvent(kMsgClick, [this](Ex_Control*, Ex_Control*, UINT, WPARAM, LPARAM) {
      seenByHandler.push_back(box.Checked());
    });
  }

  Ex_CheckBox box;
  std::vector<int> seenByHandler;
};

TEST_F(CheckBoxTest, AClickTogglesBeforeTheHandlerRuns) {
  EXPECT_EQ(box.Kind(), Ex_CheckBox::kKind);
  EXPECT_EQ(box.Checked(), 0);
  Click(60, 35);
  EXPECT_EQ(box.Checked(), 1);
  Click(60, 35);
  EXPECT_EQ(box.Checked(), 0);
  // The handler recorded 1 and then 0, so each click changes the state before the handler reads
  // it.
  EXPECT_EQ(seenByHandler, (std::vector<int>{1, 0}));
}

TEST_F(CheckBoxTest, SpaceAndEnterToggleTheFocusedBox) {
  window.SetFocusControl(&box, true);
  Key(VK_SPACE);
  EXPECT_EQ(box.Checked(), 1);
  Key(VK_RETURN);
  EXPECT_EQ(box.Checked(), 0);
  EXPECT_EQ(seenByHandler.size(), 2u);
}

TEST_F(CheckBoxTest, PressingOnItAndReleasingOutsideDoesNotToggle) {
  Press(60, 35);
  // (250, 200) lies outside the box, so the press must end without a click and leave nothing
  // pressed in the window.
  Release(250, 200);
  EXPECT_EQ(box.Checked(), 0);
  EXPECT_TRUE(seenByHandler.empty());
  EXPECT_FALSE(window.Pressed());
}

TEST_F(CheckBoxTest, AClickPostedToADestroyedBoxDoesNotCheckTheOneMadeInItsPlace) {
  // Placement new puts the fresh box at the same address as the destroyed one, so an address alone
  // cannot tell the two apart.
  alignas(Ex_CheckBox) unsigned char storage[sizeof(Ex_CheckBox)];
  auto* old = new (storage) Ex_CheckBox;
  old->Create(hwnd, 20, 100, 120, 30, "搜索更多内容");
  old->PostControlMessage(kMsgClick, 0, 0);
  old->~Ex_CheckBox();
  auto* fresh = new (storage) Ex_CheckBox;
  fresh->Create(hwnd, 20, 100, 120, 30, "搜索更多内容");
  // The posted click is handled only now, after the fresh box exists in its place.
  Pump();
  EXPECT_EQ(fresh->Checked(), 0);
  fresh->~Ex_CheckBox();
}

// Setting the value it already has paints nothing, while storing 2 paints once. A click then gives
// 1 because 2 reads as unchecked, and storing 3 reads as checked, so the next click gives 0.
TEST_F(CheckBoxTest, OnlyTheLowestBitOfAStoredValueCounts) {
  int paints = 0;
  CountPaints(box, paints);
  box.Checked(0);
  EXPECT_EQ(paints, 0);
  box.Checked(2);
  EXPECT_EQ(paints, 1);
  Click(60, 35);
  EXPECT_EQ(box.Checked(), 1);
  box.Checked(3);
  Click(60, 35);
  EXPECT_EQ(box.Checked(), 0);
}

// Whether the tick box shows the strip's cell at `cellX`: the 17 × 17 cell is
// drawn at its natural size centred in (4, 4, 20, height − 8).
::testing::AssertionResult ShowsCell(Ex_Control& control, int cellX) {
  // Static, so the strip is decoded once for all calls.
  static GdiplusBitmap strip =
      LoadBitmapFromBytes(embedded_images::CheckBoxTicksPngWithoutSignature(), true);
  // For a 30-high control the cell is centred in (4, 4, 20, 22): left 4 + (20 − 17) / 2 = 5.5 → 6
  // and top 4 + (22 − 17) / 2 = 6.5 → 7.
  const int left = 6, top = (control.Height() == 30) ? 7 : -1;
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 17; ++x) {
      ARGB expected = 0;
      Gdiplus::DllExports::GdipBitmapGetPixel(strip.get(), cellX + x, y, &expected);
      const ARGB actual = PixelOf(control, left + x, top + y);
      // Alpha must match within 2 everywhere. Colour is compared only where the expected pixel is
      // mostly opaque, since faint edge pixels blend with what lies beneath.
      if (std::abs(Alpha(actual) - Alpha(expected)) > 2 ||
          (Alpha(expected) > 128 && !PixelNear(actual, expected, 3)))
        return ::testing::AssertionFailure()
               << "cell " << cellX << " differs at (" << x << ", " << y << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// Cells sit 17 pixels apart. Normal and focused share a cell, hot and pressed share the next, and
// the checked variants come at 34 and 51, where an inactive checked box shows the hot cell.
TEST_F(CheckBoxTest, TheTickBoxShowsTheCellOfStateAndCheck) {
  const struct {
    int state, checked, cell;
  } cases[] = {
      {Ex_TextControl::kNormal, 0, 0},  {Ex_TextControl::kFocused, 0, 0},
      {Ex_TextControl::kHot, 0, 17},    {Ex_TextControl::kPressed, 0, 17},
      {Ex_TextControl::kNormal, 1, 34}, {Ex_TextControl::kFocused, 1, 34},
      {Ex_TextControl::kHot, 1, 51},    {Ex_TextControl::kInactive, 1, 51},
  };
  for (const auto& c : cases) {
    box.Checked(c.checked);
    box.Paint(c.state);
    EXPECT_TRUE(ShowsCell(box, c.cell)) << "state " << c.state << ", checked " << c.checked;
  }
}

TEST_F(CheckBoxTest, TheCaptionStaysRightOfTheBoxAndDoesNotMoveWhenPressed) {
  TextControlOptions red;
  red.textColour = 0xFFFF0000;
  Ex_CheckBox caption;
  caption.Create(hwnd, 20, 100, 120, 30, "WWW", red);
  const PixelBox normal = Find(caption, IsRed);
  ASSERT_FALSE(normal.Empty());
  // The caption must start at or after x 24, right of the tick box's (4, 4, 20, …) area.
  EXPECT_GE(normal.left, 24);
  caption.Paint(Ex_TextControl::kPressed);
  const PixelBox pressed = Find(caption, IsRed);
  EXPECT_EQ(pressed.left, normal.left);
  EXPECT_EQ(pressed.top, normal.top);
}

// Collects the pixels row by row, the same order in which Find visits them; FocusRectangle relies
// on that match.
std::vector<ARGB> Pixels(Ex_Control& control) {
  std::vector<ARGB> pixels;
  for (int y = 0; y < control.Height(); ++y)
    for (int x = 0; x < control.Width(); ++x) pixels.push_back(PixelOf(control, x, y));
  return pixels;
}

// The box around what the focus adds to the control's picture.
PixelBox FocusRectangle(Ex_Window& window, Ex_CheckBox& control, Ex_Control& elsewhere) {
  // Focus goes to another control first, so the plain picture carries no focus outline.
  window.SetFocusControl(&elsewhere, true);
  control.Paint(Ex_TextControl::kNormal);
  const std::vector<ARGB> plain = Pixels(control);
  window.SetFocusControl(&control, true);
  control.Paint(Ex_TextControl::kNormal);
  const std::vector<ARGB> focused = Pixels(control);
  size_t i = 0;
  // Find's pixel argument is ignored; i advances with Find's row-major walk and indexes both
  // snapshots.
  return Find(control, [&](ARGB) {
    const bool differs = plain[i] != focused[i];
    ++i;
    return differs;
  });
}

TEST_F(CheckBoxTest, TheFocusRectangleOfALongCaptionEndsTwoPixelsBeforeTheEdge) {
  Ex_CheckBox shortCaption;
  shortCaption.Create(hwnd, 20, 100, 120, 30, "AB");
  const PixelBox around = FocusRectangle(window, shortCaption, box);
  ASSERT_FALSE(around.Empty());
  EXPECT_EQ(around.left, 22);
  EXPECT_LT(around.right, 60);

  Ex_CheckBox longCaption;
  longCaption.Create(hwnd, 20, 150, 120, 30, "一二三四五六七八九十一二三四五");
  const PixelBox cut = FocusRectangle(window, longCaption, box);
  EXPECT_EQ(cut.left, 22);
  // An end of 117 is two pixels before the control's 120-pixel width.
  EXPECT_EQ(cut.right, 120 - 3);  // the outline of (x, y, w, h) ends at x + w − 1
}

}  // namespace
