#include <memory>
#include <vector>

#include "tests/ui/controls/controls_window.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/label.h"
#include "ui/controls/msg_box_button.h"

namespace {

using Gdiplus::ARGB;
using namespace Gdiplus::DllExports;

TEST(MnemonicCharacter, IsTheCharacterAfterTheFirstSingleAmpersand) {
  const struct {
    const wchar_t* caption;
    wchar_t expected;
  } cases[] = {
      {L"&Apply", L'A'}, {L"Save &as", L'a'}, {L"开始(&S)", L'S'}, {L"&开始", L'开'},
      {L"&", 0},         {L"End&", 0},        {L"Plain", 0},       {L"", 0},
      {L"A && B", 0},    {L"A && &B", L'B'},  {L"&&&x", L'x'},     {L"&x &y", L'x'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MnemonicCharacter(c.caption), c.expected) << "case " << (&c - cases);
}

struct CountingDeleter {
  static inline int deleted = 0;
  void operator()(int* value) const {
    ++deleted;
    delete value;
  }
};
using HeldInt = HeldHandle<int, std::unique_ptr<int, CountingDeleter>>;

TEST(HeldHandle, DeletesOnlyWhatItOwnsAndIgnoresTheHandleItHolds) {
  CountingDeleter::deleted = 0;
  int shared = 7;
  HeldInt held;
  EXPECT_TRUE(held.Reset(&shared, false));
  EXPECT_FALSE(held.Reset(&shared, true));  // the same handle: nothing changes
  EXPECT_FALSE(held.owned());
  int* own = new int(1);
  EXPECT_TRUE(held.Reset(own, true));
  EXPECT_EQ(CountingDeleter::deleted, 0);  // the shared one is not deleted
  EXPECT_FALSE(held.Reset(own, true));
  EXPECT_FALSE(held.Reset(own, false));
  EXPECT_EQ(CountingDeleter::deleted, 0);  // nor is the held one set again
  EXPECT_EQ(*held.get(), 1);
  EXPECT_TRUE(held.owned());
  held.Reset(&shared, false);
  EXPECT_EQ(CountingDeleter::deleted, 1);  // the own one goes when replaced
  held.Release();
  EXPECT_EQ(held.get(), nullptr);
  EXPECT_EQ(CountingDeleter::deleted, 1);
  EXPECT_EQ(shared, 7);
}

class TextControlTest : public ControlsTest {};

// A text control without a face, so that caption and icon pixels stand alone.
class FacelessControl : public Ex_TextControl {
 public:
  ~FacelessControl() override { Destroy(); }

 protected:
  int PaintBackground(PaintContext&, int) override { return 1; }
};

TEST_F(TextControlTest, HugeControlsPaintHoverAndFadeWithoutHarm) {
  Ex_Button button;
  Ex_CheckBox box;
  Ex_Label label;
  button.Create(hwnd, 10, 10, 60, 28, "确定");
  box.Create(hwnd, 10, 50, 100, 28, "隐藏收费项目");
  label.Create(hwnd, 10, 90, 100, 20, "Zorvane");
  const struct {
    Ex_Control* control;
    float width, height;
  } cases[] = {
      {&button, 4000, 30},      {&button, 4000, 4000}, {&box, 100000, 40},
      {&label, 100000, 100000}, {&label, 3e9f, 3e9f},  {&button, 60, 28},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    c.control->SetBounds(std::nullopt, std::nullopt, c.width, c.height);
    Move(30, 20);
    Move(300, 230);
    EXPECT_TRUE(PumpUntil([&] {
      return !button.TransitionRunning() && !box.TransitionRunning() && !label.TransitionRunning();
    }));
    EXPECT_FALSE(window.IsBusy());
    EXPECT_LE(c.control->Bitmap() ? ImageWidth(c.control->Bitmap()) : 0,
              GetSystemMetrics(SM_CXMAXTRACK));
  }
  // The window still works: a click reaches the button.
  int clicks = 0;
  CountClicks(button, clicks);
  Click(30, 20);
  EXPECT_EQ(clicks, 1);
}

TEST_F(TextControlTest, AltAndTheMnemonicClicksInEitherCaseAndOnlyThatCharacter) {
  Ex_Button apply, start;
  apply.Create(hwnd, 10, 10, 80, 30, "&Apply");
  start.Create(hwnd, 100, 10, 80, 30, "&开始");
  int applyClicks = 0, startClicks = 0;
  CountClicks(apply, applyClicks);
  CountClicks(start, startClicks);
  AltCharacter(L'a');
  AltCharacter(L'A');
  EXPECT_EQ(applyClicks, 2);
  // Characters that merely share a byte with a mnemonic do not match: Ł
  // (U+0141) ends in the byte of A, and 看 begins with the GBK lead byte of 开.
  AltCharacter(L'\u0141');
  AltCharacter(L'看');
  AltCharacter(L'\x01');
  EXPECT_EQ(applyClicks, 2);
  EXPECT_EQ(startClicks, 0);
  AltCharacter(L'开');
  EXPECT_EQ(startClicks, 1);

  // A new caption moves the mnemonic; one without '&' removes it.
  apply.Caption("&Save");
  AltCharacter(L'a');
  AltCharacter(L's');
  EXPECT_EQ(applyClicks, 3);
  apply.Caption("Save");
  AltCharacter(L's');
  EXPECT_EQ(applyClicks, 3);

  // Hidden and disabled controls are not clicked by their mnemonic.
  start.Disabled(1);
  AltCharacter(L'开');
  EXPECT_EQ(startClicks, 1);
}

TEST_F(TextControlTest, AnEqualCaptionChangesNothingAndADifferentOneRepaints) {
  Ex_Button button;
  button.Create(hwnd, 10, 10, 80, 30, "开始搜索");
  int paints = 0;
  CountPaints(button, paints);
  EXPECT_EQ(button.Caption(), "开始搜索");
  button.Caption("开始搜索");
  button.CaptionWide(L"开始搜索");
  EXPECT_EQ(paints, 0);
  button.Caption("停止搜索");
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(button.CaptionWide(), L"停止搜索");
}

TEST_F(TextControlTest, SharedFontsAndFormatsAreNeverDeletedUnderTheirHolders) {
  Gdiplus::GpFont* defaultFont = DefaultFont();
  ASSERT_NE(defaultFont, nullptr);
  auto alive = [](Gdiplus::GpFont* font) {
    Gdiplus::REAL size = 0;
    return GdipGetFontSize(font, &size) == Gdiplus::Ok && size > 0;
  };
  {
    Ex_Button first, second;
    first.Create(hwnd, 10, 10, 80, 30, "A");
    second.Create(hwnd, 100, 10, 80, 30, "B");
    EXPECT_EQ(first.Font(), defaultFont);
    EXPECT_EQ(second.Font(), defaultFont);
  }
  EXPECT_TRUE(alive(defaultFont));

  Ex_Button owner;
  owner.Create(hwnd, 10, 50, 80, 30, "Owner");
  EXPECT_FLOAT_EQ(owner.FontSize(20), 20.0f);
  Gdiplus::GpFont* ownFont = owner.Font();
  EXPECT_NE(ownFont, defaultFont);
  {
    Ex_Button borrower;
    borrower.Create(hwnd, 100, 50, 80, 30, "Borrower");
    borrower.Font(ownFont);  // shared, not owned
    EXPECT_EQ(borrower.Font(), ownFont);
  }
  EXPECT_TRUE(alive(ownFont));

  // The handle already held is ignored: nothing is deleted, nothing repaints.
  int paints = 0;
  CountPaints(owner, paints);
  EXPECT_EQ(owner.Font(ownFont), ownFont);
  EXPECT_TRUE(alive(ownFont));
  Gdiplus::GpStringFormat* format = owner.StringFormat();
  EXPECT_EQ(owner.StringFormat(format), format);
  INT flags = 0;
  EXPECT_EQ(GdipGetStringFormatFlags(format, &flags), Gdiplus::Ok);
  EXPECT_EQ(flags, Gdiplus::StringFormatFlagsNoWrap);
  EXPECT_EQ(paints, 0);

  // A font handed over to own replaces the control's own font.
  Gdiplus::GpFont* handed = CreateFontByName(owner.FontName(), 16, 0).release();
  owner.Font(handed, true);
  EXPECT_EQ(owner.Font(), handed);
  EXPECT_FLOAT_EQ(owner.FontSize(), 16.0f);
  EXPECT_EQ(paints, 1);
}

TEST_F(TextControlTest, FontPropertiesMakeANewFontAndReadItBack) {
  Ex_Button button;
  button.Create(hwnd, 10, 10, 80, 30, "A");
  EXPECT_FLOAT_EQ(button.FontSize(), 12.0f);
  EXPECT_EQ(button.FontStyle(Gdiplus::FontStyleBold), Gdiplus::FontStyleBold);
  EXPECT_FLOAT_EQ(button.FontSize(), 12.0f);
  EXPECT_FLOAT_EQ(button.FontSize(18), 18.0f);
  EXPECT_EQ(button.FontStyle(), Gdiplus::FontStyleBold);
  // A family that does not exist falls back to the default font's family.
  EXPECT_EQ(button.FontName("No Such Family Anywhere"), FontFamilyName(DefaultFont()));
  EXPECT_FLOAT_EQ(button.FontSize(), 18.0f);

  TextControlOptions options;
  options.fontSize = 14;
  Ex_Button sized;
  sized.Create(hwnd, 100, 10, 80, 30, "B", options);
  EXPECT_NE(sized.Font(), DefaultFont());
  EXPECT_EQ(sized.FontName(), FontFamilyName(DefaultFont()));
  EXPECT_FLOAT_EQ(sized.FontSize(), 14.0f);
}

// How blue the face is at a row of its middle column: the fill is grey, the
// gradient is the window's blue theme.
int Blueness(Ex_Control& control, int y) {
  const ARGB pixel = PixelOf(control, control.Width() / 2, y);
  return Blue(pixel) - Red(pixel);
}

TEST_F(TextControlTest, EachVisualStateHasItsFaceOnceTheCrossFadeEnds) {
  Ex_Button button, other;
  button.Create(hwnd, 20, 20, 100, 30, "");
  other.Create(hwnd, 20, 100, 100, 30, "");
  struct Face {
    int top, bottom, alpha;
  };
  auto face = [&] {
    EXPECT_FALSE(button.TransitionRunning());
    // Rows inside the dashed focus rectangle (2, 2) – (97, 26).
    return Face{Blueness(button, 3), Blueness(button, 24), Alpha(PixelOf(button, 50, 15))};
  };

  ASSERT_EQ(button.VisualState(), Ex_TextControl::kNormal);
  const Face normal = face();
  Move(50, 30);
  AwaitTransition(button);
  ASSERT_EQ(button.VisualState(), Ex_TextControl::kHot);
  const Face hot = face();
  Press(50, 30);
  AwaitTransition(button);
  ASSERT_EQ(button.VisualState(), Ex_TextControl::kPressed);
  const Face pressed = face();
  Release(50, 30);
  Move(50, 200);
  AwaitTransition(button);
  EXPECT_EQ(button.VisualState(), Ex_TextControl::kNormal);
  window.SetFocusControl(&other, true);
  window.SetFocusControl(&button, true);
  AwaitTransition(button);
  ASSERT_EQ(button.VisualState(), Ex_TextControl::kFocused);
  const Face focused = face();
  button.Paint(Ex_TextControl::kInactive);
  const Face inactive = face();

  // Gradient alphas, top → bottom: normal 0 → 102, hot 21 → 153, pressed
  // 153 → 21, focused 51 → 153.
  EXPECT_LT(normal.top, 15);
  EXPECT_GT(normal.bottom, normal.top + 30);
  EXPECT_GT(hot.top, normal.top);
  EXPECT_GT(hot.bottom, normal.bottom + 15);
  EXPECT_GT(pressed.top, pressed.bottom + 50);
  EXPECT_GT(focused.top, hot.top);
  EXPECT_LT(focused.top, pressed.top);
  EXPECT_NEAR(focused.bottom, hot.bottom, 12);
  for (const Face& f : {normal, hot, pressed, focused}) EXPECT_GT(f.alpha, 200);
  EXPECT_LT(inactive.alpha, 128);
}

// Rows of column 2 that are darker than column 5 of the same row: the left
// edge of the dashed focus rectangle.
int FocusMarks(Ex_Control& control) {
  int marks = 0;
  for (int y = 4; y < control.Height() - 5; ++y)
    marks += Luminance(PixelOf(control, 2, y)) + 25 < Luminance(PixelOf(control, 5, y));
  return marks;
}

std::vector<ARGB> Column(Ex_Control& control, int x, int top, int bottom) {
  std::vector<ARGB> pixels;
  for (int y = top; y <= bottom; ++y) pixels.push_back(PixelOf(control, x, y));
  return pixels;
}

TEST_F(TextControlTest, OnlyThePlainButtonDrawsTheDashedFocusRectangle) {
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);  // the glow waits while it cannot be seen
  Ex_Button button;
  Ex_MsgBoxButton boxButton;
  button.Create(hwnd, 20, 20, 100, 30, "");
  boxButton.Create(hwnd, 20, 100, 70, 28, "");
  EXPECT_EQ(FocusMarks(button), 0);
  window.SetFocusControl(&button, true);
  AwaitTransition(button);
  EXPECT_GT(FocusMarks(button), 3);

  // Where the plain button draws its rectangle the message-box button keeps
  // its face, with and without the focus.
  const std::vector<ARGB> unfocused = Column(boxButton, 2, 4, 20);
  window.SetFocusControl(&boxButton, true);
  ASSERT_TRUE(boxButton.Focused());
  // Once its glow has travelled a little.
  ASSERT_TRUE(PumpUntil([&] { return boxButton.GlowPoint().X > 6; }));
  EXPECT_EQ(Column(boxButton, 2, 4, 20), unfocused);
  AwaitTransition(button);
  EXPECT_EQ(FocusMarks(button), 0);
}

TEST_F(TextControlTest, ThePressedStateMovesCaptionAndIconOnePixelRightAndDown) {
  TextControlOptions options;
  options.textColour = 0xFFFF0000;  // opaque red
  FacelessControl button;
  button.Create(hwnd, 20, 20, 120, 40, "WWW", options);
  button.Icon(EncodedPng(0xFF00FF00, 8, 8));  // green
  button.IconGap(4);
  button.Paint(Ex_TextControl::kNormal);
  const PixelBox text = Find(button, IsRed), icon = Find(button, IsGreen);
  ASSERT_FALSE(text.Empty());
  ASSERT_FALSE(icon.Empty());
  EXPECT_EQ(icon.Width(), 8);
  EXPECT_LT(icon.right, text.left);  // layout 0: the icon left of the caption
  button.Paint(Ex_TextControl::kPressed);
  const PixelBox pressedText = Find(button, IsRed), pressedIcon = Find(button, IsGreen);
  EXPECT_EQ(pressedText.left, text.left + 1);
  EXPECT_EQ(pressedText.top, text.top + 1);
  EXPECT_EQ(pressedText.Width(), text.Width());
  EXPECT_EQ(pressedIcon.left, icon.left + 1);
  EXPECT_EQ(pressedIcon.top, icon.top + 1);
}

TEST_F(TextControlTest, TheCaptionIsDrawnToItsLastCharacter) {
  TextControlOptions options;
  options.textColour = 0xFFFF0000;
  FacelessControl one, two, longer;
  one.Create(hwnd, 10, 10, 84, 30, "确", options);
  two.Create(hwnd, 10, 50, 84, 30, "确定", options);
  longer.Create(hwnd, 10, 90, 84, 30, "开始搜索", options);
  const PixelBox first = Find(one, IsRed), both = Find(two, IsRed), four = Find(longer, IsRed);
  // Captions are centred; the widths tell whether every character is there.
  ASSERT_FALSE(first.Empty());
  EXPECT_GT(both.Width(), first.Width() + 8);
  EXPECT_GT(four.Width(), 3 * first.Width() + 6);
}

TEST_F(TextControlTest, IconLayoutsPlaceTheIconAroundTheCaption) {
  TextControlOptions options;
  options.textColour = 0xFFFF0000;
  FacelessControl button;
  button.Create(hwnd, 20, 20, 120, 60, "WW", options);
  button.Icon(EncodedPng(0xFF00FF00, 10, 10));
  button.IconGap(4);
  const struct {
    int layout;
    bool iconLeft, iconRight, iconAbove;
  } cases[] = {
      {Ex_TextControl::kIconLeft, true, false, false},
      {Ex_TextControl::kIconRight, false, true, false},
      {Ex_TextControl::kIconAbove, false, false, true},
      {Ex_TextControl::kIconAtLeftEdge, true, false, false},
      {Ex_TextControl::kIconAtTop, false, false, true},
  };
  for (const auto& c : cases) {
    button.IconLayout(c.layout);
    const PixelBox text = Find(button, IsRed), icon = Find(button, IsGreen);
    ASSERT_FALSE(text.Empty()) << c.layout;
    ASSERT_FALSE(icon.Empty()) << c.layout;
    EXPECT_EQ(icon.right < text.left, c.iconLeft) << c.layout;
    EXPECT_EQ(icon.left > text.right, c.iconRight) << c.layout;
    EXPECT_EQ(icon.bottom < text.top, c.iconAbove) << c.layout;
  }
  // At the left edge, inside the one-pixel margin every paint keeps.
  button.IconLayout(Ex_TextControl::kIconAtLeftEdge);
  EXPECT_EQ(Find(button, IsGreen).left, 1);
  button.IconOffsetX(5);
  EXPECT_EQ(Find(button, IsGreen).left, 5);
  // Bytes that do not decode show no icon.
  const std::uint8_t junk[] = {1, 2, 3, 4};
  button.Icon(junk);
  EXPECT_TRUE(Find(button, IsGreen).Empty());
  EXPECT_FALSE(Find(button, IsRed).Empty());
}

class DarkWindowTest : public ControlsTest {
 protected:
  DarkWindowTest() { theme = RGB(20, 20, 40); }
};

TEST_F(DarkWindowTest, AutoContrastDrawsTheCaptionWhiteOnADarkWindowAndBlackOnALightOne) {
  FacelessControl caption;
  caption.Create(hwnd, 20, 20, 150, 30, "WWWWW");
  caption.AutoContrast(1);
  EXPECT_FALSE(Find(caption, [](ARGB p) { return IsInked(p) && Luminance(p) > 200; }).Empty());
  EXPECT_TRUE(Find(caption, [](ARGB p) { return IsInked(p) && Luminance(p) < 60; }).Empty());
  // A new skin repaints plain text controls.
  window.SetSkin({}, RGB(250, 250, 250), 0);
  EXPECT_TRUE(Find(caption, [](ARGB p) { return IsInked(p) && Luminance(p) > 200; }).Empty());
  EXPECT_FALSE(Find(caption, [](ARGB p) { return IsInked(p) && Luminance(p) < 60; }).Empty());
}

}  // namespace
