/*
 * Checks that text controls keep one picture per visual state and reuse it correctly. A state
 * painted again must give the same pixels, and any change of look must replace the kept pictures
 * so that a later paint shows the new look. ExpectTheNewLook paints every state on one control,
 * applies a change and repaints. It then compares that control's hot picture with the hot picture
 * of a fresh control that was given the same change before it was ever painted. Pictures are read
 * back row by row through LockedPixels, and each case resets the focus and skin on the shared
 * window.
 */
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "tests/ui/controls/controls_window.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/locked_pixels.h"
#include "ui/controls/msg_box_button.h"
#include "ui/framework/text_drawing.h"

namespace {

using namespace Gdiplus::DllExports;

// The premultiplied pixels of a control's own bitmap, row by row.
std::vector<std::uint32_t> Picture(Ex_Control& control) {
  // The whole bitmap is locked, and an empty lock gives an empty vector.
  const Gdiplus::Rect whole = BitmapArea(control.Bitmap());
  const LockedPixels pixels(control.Bitmap(), whole);
  std::vector<std::uint32_t> picture;
  if (pixels.Empty()) return picture;
  for (int y = 0; y < whole.Height; ++y)
    picture.insert(picture.end(), pixels.Row(y), pixels.Row(y) + whole.Width);
  return picture;
}

// These are the five states painted by every test; the test below compares the pictures of the
// first two.
constexpr int kStates[] = {Ex_TextControl::kNormal, Ex_TextControl::kHot, Ex_TextControl::kPressed,
                           Ex_TextControl::kFocused, Ex_TextControl::kInactive};

// Every visual state once, so that each has its face kept.
void ShowEveryState(Ex_TextControl& control) {
  for (int state : kStates) control.Paint(state);
}

using Change = std::function<void(Ex_TextControl&)>;

// One change of look under test: `setup` runs on both controls, `change` runs on the control that
// has shown every state, and `direct`, when set, runs on the fresh control instead.
struct LookChange {
  const char* name;
  Change setup;  // on both controls before any face is kept; may be empty
  Change change;
  // The same change for the control that shows the look first, when the
  // change itself would show other states on the way; empty: `change`.
  Change direct = {};
};

class FaceCacheTest : public ControlsTest {
 protected:
  using Make = std::function<std::unique_ptr<Ex_TextControl>(int top)>;

  // Changes the look of a control whose every state has been shown and
  // expects its hot face to be that of a control which had the change from
  // the start and never showed another look.
  void ExpectTheNewLook(const Make& make, const LookChange& c) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Ex_TextControl> shown = make(20);
    if (c.setup) c.setup(*shown);
    ShowEveryState(*shown);
    // Hot is painted last, so `before` is the hot picture of the old look.
    shown->Paint(Ex_TextControl::kHot);
    const std::vector<std::uint32_t> before = Picture(*shown);
    c.change(*shown);
    // A normal paint comes between, so hot is shown again after another state, when the kept faces
    // would be reused.
    shown->Paint(Ex_TextControl::kNormal);
    shown->Paint(Ex_TextControl::kHot);
    const std::vector<std::uint32_t> after = Picture(*shown);

    // The fresh control is made at top 100, below the first control at 20.
    std::unique_ptr<Ex_TextControl> fresh = make(100);
    if (c.setup) c.setup(*fresh);
    (c.direct ? c.direct : c.change)(*fresh);
    fresh->Paint(Ex_TextControl::kHot);
    // The change must alter the picture at all; otherwise, matching the fresh control would prove
    // nothing.
    EXPECT_NE(after, before) << "the change does not show at all";
    EXPECT_EQ(after, Picture(*fresh));
    // The next case starts from the window as the fixture made it.
    window.ClearFocus();
    window.SetSkin({}, theme, kSkinShowNow);
  }
};

// Makes a 100 × 30 button at (20, top) whose caption contains an &.
std::unique_ptr<Ex_TextControl> MakeButton(HWND hwnd, int top) {
  auto button = std::make_unique<Ex_Button>();
  button->Create(hwnd, 20, top, 100, 30, "开始&G");
  return button;
}

// Each state's first picture is kept, and then every state is painted again in the same order;
// each repaint must equal the first picture for that state.
TEST_F(FaceCacheTest, AStateShownAgainIsThePictureFirstPaintedForIt) {
  Ex_Button button;
  Ex_CheckBox box;
  button.Create(hwnd, 20, 20, 100, 30, "开始搜索");
  box.Create(hwnd, 20, 100, 120, 30, "隐藏收费项目");
  for (Ex_TextControl* control :
       {static_cast<Ex_TextControl*>(&button), static_cast<Ex_TextControl*>(&box)}) {
    std::vector<std::vector<std::uint32_t>> first;
    for (int state : kStates) {
      control->Paint(state);
      first.push_back(Picture(*control));
    }
    for (size_t i = 0; i < std::size(kStates); ++i) {
      control->Paint(kStates[i]);
      EXPECT_EQ(Picture(*control), first[i]) << "state " << kStates[i];
    }
    // The states differ, so a face shown for the wrong state would show.
    EXPECT_NE(first[0], first[1]);
  }
}

// The icon is an 8 × 8 green PNG; cases that change the icon's layout, offsets or gap use it as
// `setup`, so there is an icon to move.
TEST_F(FaceCacheTest, EachChangeOfAButtonsLookShowsInTheStatesShownBefore) {
  const std::vector<std::uint8_t> icon = EncodedPng(0xFF00FF00, 8, 8);
  const Change withIcon = [&icon](Ex_TextControl& c) { c.Icon(icon); };
  const LookChange changes[] = {
      {"caption", {}, [](Ex_TextControl& c) { c.Caption("停止"); }},
      {"text colour", {}, [](Ex_TextControl& c) { c.TextColor(0xFFFF0000); }},
      {"text effect", {}, [](Ex_TextControl& c) { c.TextEffect(kTextSharpHalo); }},
      {"halo colour", [](Ex_TextControl& c) { c.TextEffect(kTextSharpHalo); },
       [](Ex_TextControl& c) { c.HaloColor(0xFF00FF00); }},
      {"auto contrast", {}, [](Ex_TextControl& c) { c.AutoContrast(1); }},
      {"font size", {}, [](Ex_TextControl& c) { c.FontSize(16); }},
      {"font style", {}, [](Ex_TextControl& c) { c.FontStyle(Gdiplus::FontStyleBold); }},
      {"font handle",
       {},
       [](Ex_TextControl& c) { c.Font(CreateFontByName(c.FontName(), 20, 0).release(), true); }},
      {"string format",
       {},
       [](Ex_TextControl& c) {
         // Builds a no-wrap string format with no hotkey prefix and hands it to the control with
         // true, as in the font case.
         Gdiplus::GpStringFormat* format = nullptr;
         GdipCreateStringFormat(Gdiplus::StringFormatFlagsNoWrap, LANG_NEUTRAL, &format);
         GdipSetStringFormatHotkeyPrefix(format, Gdiplus::HotkeyPrefixNone);
         c.StringFormat(format, true);
       }},
      {"round corners", {}, [](Ex_TextControl& c) { c.RoundCorners(0); }},
      {"icon", {}, withIcon},
      {"icon layout", withIcon,
       [](Ex_TextControl& c) { c.IconLayout(Ex_TextControl::kIconRight); }},
      {"icon offset x", withIcon, [](Ex_TextControl& c) { c.IconOffsetX(5); }},
      {"icon offset y", withIcon, [](Ex_TextControl& c) { c.IconOffsetY(3); }},
      {"icon gap", withIcon, [](Ex_TextControl& c) { c.IconGap(6); }},
      {"width",
       {},
       [](Ex_TextControl& c) { c.SetBounds(std::nullopt, std::nullopt, 110, std::nullopt); }},
      {"height",
       {},
       [](Ex_TextControl& c) { c.SetBounds(std::nullopt, std::nullopt, std::nullopt, 34); }},
      {"skin with a new theme",
       {},
       [this](Ex_TextControl&) { window.SetSkin({}, RGB(200, 0, 0), kSkinShowNow); }},
      {"theme changed without telling the controls",
       {},
       [this](Ex_TextControl&) { window.SetSkin({}, RGB(200, 0, 0), kSkinShowNow, true); }},
      {"focus", {}, [this](Ex_TextControl& c) { window.SetFocusControl(&c, false); }},
  };
  for (const LookChange& c : changes)
    ExpectTheNewLook([this](int top) { return MakeButton(hwnd, top); }, c);
}

// The skin is dark left of x = 160, and the button moves from x = 20 to 180, over the light half.
// With auto contrast on, its caption must look like that of a button that stood at 180 from the
// start.
TEST_F(FaceCacheTest, AnAutoContrastCaptionMovedOverALighterSkinTurnsDark) {
  // Dark left half, light right half.
  const std::vector<std::uint8_t> skin =
      EncodedImage(320, 240, [](int x, int) { return x < 160 ? 0xFF202020u : 0xFFF0F0F0u; });
  const LookChange moved{
      "moved",
      [&](Ex_TextControl& c) {
        window.SetSkin(skin, theme, kSkinShowNow);
        c.AutoContrast(1);
      },
      [](Ex_TextControl& c) { c.SetBounds(180, std::nullopt, std::nullopt, std::nullopt); }};
  ExpectTheNewLook([this](int top) { return MakeButton(hwnd, top); }, moved);
}

// Each case changes the tick. For the clicked case, `direct` checks the box and gives it the
// focus, which is the state a click ends in, without passing through the pressed and hot states.
TEST_F(FaceCacheTest, ACheckBoxShowsItsNewTickInTheStatesShownBefore) {
  const LookChange changes[] = {
      {"checked", {}, [](Ex_TextControl& c) { static_cast<Ex_CheckBox&>(c).Checked(1); }},
      // A click presses the box, takes the focus and shows it hot on the way.
      {"clicked",
       {},
       [this](Ex_TextControl& c) { Click(c.Left() + 10, c.Top() + 15); },
       [this](Ex_TextControl& c) {
         static_cast<Ex_CheckBox&>(c).Checked(1);
         window.SetFocusControl(&c, false);
       }},
      {"unchecked", [](Ex_TextControl& c) { static_cast<Ex_CheckBox&>(c).Checked(1); },
       [](Ex_TextControl& c) { static_cast<Ex_CheckBox&>(c).Checked(0); }},
  };
  // Boxes are 120 × 30 at (20, top) and are returned as the base type that ExpectTheNewLook takes.
  const Make make = [this](int top) {
    auto box = std::make_unique<Ex_CheckBox>();
    box->Create(hwnd, 20, top, 120, 30, "隐藏收费项目");
    return std::unique_ptr<Ex_TextControl>(std::move(box));
  };
  for (const LookChange& c : changes) ExpectTheNewLook(make, c);
}

// Three glow steps must change the focused button's hot picture after a normal and a hot paint, so
// the picture kept from before cannot be reused.
TEST_F(FaceCacheTest, AFocusedMessageBoxButtonShowsWhereItsGlowIsNow) {
  Ex_MsgBoxButton button;
  button.Create(hwnd, 20, 20, 70, 28, "确定");
  window.SetFocusControl(&button, true);
  ASSERT_TRUE(button.Focused());
  button.Paint(Ex_TextControl::kHot);
  const std::vector<std::uint32_t> before = Picture(button);
  for (int step = 0; step < 3; ++step) button.AdvanceGlow();
  button.Paint(Ex_TextControl::kNormal);
  button.Paint(Ex_TextControl::kHot);
  EXPECT_NE(Picture(button), before);
}

}  // namespace
