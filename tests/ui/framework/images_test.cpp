/*
 * Tests the image helpers and the Ex_Picture control that paints their results. LoadImageFromBytes
 * turns bytes into a LoadedImage; its stream and block show whether the source was kept, and
 * ReleaseImage empties it. The GIF tables supply frame counts, delays and animation, and
 * EncodedPng builds plain still images. PictureTest runs each case once for each Bool parameter
 * value and uses Pump, PumpUntil and Pixel from the window fixture to let timers fire and to read
 * the colour at (40, 35), the centre of a picture placed at (20, 20) with size 40 × 30.
 */
#include "ui/framework/images.h"

#include "test_window.h"
#include "ui/framework/embedded_images.h"
#include "ui/framework/picture.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// 2 × 2 GIF images made for these tests: red and blue frames.
constexpr std::uint8_t kTwoFramesNoDelays[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x00,
    0x00, 0x00, 0x00, 0xFF, 0x21, 0xFF, 0x0B, 0x4E, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45,
    0x32, 0x2E, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x04, 0x04, 0x41,
    0x10, 0x05, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x04, 0x0C, 0xC3, 0x30, 0x05, 0x00, 0x3B};
// The same two frames without graphic control blocks: no delays at all.
constexpr std::uint8_t kTwoFramesWithoutDelays[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x00,
    0x00, 0x00, 0x00, 0xFF, 0x21, 0xFF, 0x0B, 0x4E, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45,
    0x32, 0x2E, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00,
    0x02, 0x00, 0x00, 0x02, 0x04, 0x04, 0x41, 0x10, 0x05, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x04, 0x0C, 0xC3, 0x30, 0x05, 0x00, 0x3B};
// Three 2 × 2 frames; the tests below expect FrameDelays to read their delays as 5, 7 and 9.
constexpr std::uint8_t kThreeFramesDelays[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x00,
    0x00, 0x00, 0x00, 0xFF, 0x21, 0xFF, 0x0B, 0x4E, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45,
    0x32, 0x2E, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x05, 0x00, 0x00,
    0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x04, 0x04, 0x41,
    0x10, 0x05, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x07, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x04, 0x0C, 0xC3, 0x30, 0x05, 0x00, 0x21, 0xF9,
    0x04, 0x00, 0x09, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00,
    0x00, 0x02, 0x04, 0x04, 0x41, 0x10, 0x05, 0x00, 0x3B};

class ImagesTest : public ::testing::Test {
 protected:
  void SetUp() override { StartFramework(); }
};

// The cast treats the image as a bitmap. A failed read leaves 0, which is transparent black and
// fails every colour check.
std::uint32_t PixelOf(GpImage* image, int x, int y) {
  ARGB pixel = 0;
  GdipBitmapGetPixel(static_cast<GpBitmap*>(image), x, y, &pixel);
  return pixel;
}

// With the last flag false, the decoded image keeps neither stream nor block. An opaque green
// pixel reads back unchanged in PARGB because alpha 255 premultiplies to itself.
TEST_F(ImagesTest, DecodesToAnIndependentPremultipliedCopy) {
  LoadedImage loaded = LoadImageFromBytes(EncodedPng(0xFF00FF00, 3, 2), false, false);
  ASSERT_NE(loaded.image, nullptr);
  EXPECT_EQ(loaded.block, nullptr);
  EXPECT_EQ(loaded.stream, nullptr);
  PixelFormat format = 0;
  GdipGetImagePixelFormat(loaded.image.get(), &format);
  EXPECT_EQ(format, PixelFormat32bppPARGB);
  EXPECT_EQ(ImageWidth(loaded.image.get()), 3);
  EXPECT_EQ(PixelOf(loaded.image.get(), 1, 1), 0xFF00FF00u);
}

// With the last flag true, the stream and block stay alive next to the image; ReleaseImage clears
// the image and the block together.
TEST_F(ImagesTest, KeepingTheSourceKeepsItsStreamAndBlock) {
  LoadedImage loaded = LoadImageFromBytes(EncodedPng(0xFF0000FF), false, true);
  ASSERT_NE(loaded.image, nullptr);
  EXPECT_NE(loaded.block, nullptr);
  EXPECT_NE(loaded.stream, nullptr);
  ReleaseImage(loaded);
  EXPECT_EQ(loaded.image, nullptr);
  EXPECT_EQ(loaded.block, nullptr);
}

// Both empty input and five junk bytes give a null image, whether or not the source would be kept.
TEST_F(ImagesTest, EmptyOrUndecodableBytesGiveNothing) {
  EXPECT_EQ(LoadImageFromBytes({}, false, false).image, nullptr);
  const std::uint8_t junk[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(LoadImageFromBytes(junk, false, true).image, nullptr);
  EXPECT_EQ(LoadBitmapFromBytes(junk, false), nullptr);
}

// Dropping the first 8 bytes removes the PNG signature. LoadBitmapFromBytes decodes such bytes
// only when its flag tells it to put the signature back. The embedded caption glyph strip is
// stored this way and decodes to 729 × 20.
TEST_F(ImagesTest, PngWithoutSignatureLoadsOnlyWhenTheSignatureIsPutBack) {
  const std::vector<std::uint8_t> whole = EncodedPng(0xFFFF0000);
  const std::span<const std::uint8_t> bare(whole.data() + 8, whole.size() - 8);
  EXPECT_EQ(LoadBitmapFromBytes(bare, false), nullptr);
  EXPECT_NE(LoadBitmapFromBytes(bare, true), nullptr);
  GdiplusBitmap strip =
      LoadBitmapFromBytes(embedded_images::CaptionButtonGlyphsPngWithoutSignature(), true);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(ImageWidth(strip.get()), 729);
  EXPECT_EQ(ImageHeight(strip.get()), 20);
  EXPECT_NE(LoadBitmapFromBytes(embedded_images::CheckBoxTicksPngWithoutSignature(), true),
            nullptr);
}

// For the GIF, FrameDelays fills the vector and returns true. For the still PNG it returns false
// and leaves the vector empty, clearing the earlier 5, 7, 9. SelectFrame accepts index 2 of 3 and
// refuses -1, and FrameCount of null is 0.
TEST_F(ImagesTest, FramesAndDelaysOfAnimatedImages) {
  LoadedImage three = LoadImageFromBytes(kThreeFramesDelays, false, true);
  ASSERT_NE(three.image, nullptr);
  EXPECT_EQ(FrameCount(three.image.get()), 3);
  std::vector<int> delays;
  EXPECT_TRUE(FrameDelays(three.image.get(), delays));
  EXPECT_EQ(delays, (std::vector<int>{5, 7, 9}));
  EXPECT_TRUE(SelectFrame(three.image.get(), 2));
  EXPECT_FALSE(SelectFrame(three.image.get(), -1));

  LoadedImage still = LoadImageFromBytes(EncodedPng(0xFF000000), false, true);
  EXPECT_EQ(FrameCount(still.image.get()), 1);
  EXPECT_FALSE(FrameDelays(still.image.get(), delays));
  EXPECT_TRUE(delays.empty());
  EXPECT_EQ(FrameCount(nullptr), 0);
}

// Builds a 16 × 16 red icon whose rows 0 to 11 have alpha 0 and rows 12 to 15 alpha 255.
// IconToBitmap must keep this per-pixel alpha even though most rows are transparent: (8, 2) stays
// at alpha 0 and (8, 14) stays opaque red.
TEST_F(ImagesTest, IconKeepsAnAlphaThatOnlyItsLowerRowsHave) {
  constexpr int kSize = 16;
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof(header);
  header.bV5Width = kSize;
  // A negative height makes the DIB top-down, so pixels[y * kSize + x] is row y counted from the
  // top.
  header.bV5Height = -kSize;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                    &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  ASSERT_NE(colour, nullptr);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) pixels[y * kSize + x] = y >= 12 ? 0xFFFF0000 : 0x00FF0000;
  HBITMAP mask = CreateBitmap(kSize, kSize, 1, 1, nullptr);
  // fIcon TRUE makes an icon rather than a cursor, so the two zero hotspot fields are not used.
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies the bitmaps, so they can be deleted before the icon is used.
  DeleteObject(colour);
  DeleteObject(mask);
  ASSERT_NE(icon, nullptr);
  GdiplusBitmap bitmap = IconToBitmap(icon);
  DestroyIcon(icon);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(ImageWidth(bitmap.get()), kSize);
  EXPECT_EQ(PixelOf(bitmap.get(), 8, 2) >> 24, 0u);
  EXPECT_EQ(PixelOf(bitmap.get(), 8, 14), 0xFFFF0000u);
  EXPECT_EQ(IconToBitmap(nullptr), nullptr);
}

class PictureTest : public FrameWindowTest {};

// KillTimer returning false, with the picture's address as the id, shows that no frame timer was
// set. A tolerance of 2 allows the painted red to read back as 0xFE rather than 0xFF.
TEST_P(PictureTest, StillImagePaintsOnceAndStartsNoTimer) {
  Ex_Picture picture;
  ASSERT_TRUE(picture.Create(hwnd, 20, 20, 40, 30, EncodedPng(0xFFFF0000)));
  Pump();
  EXPECT_TRUE(PixelNear(Pixel(40, 35), 0xFEFE0000, 2));
  EXPECT_FALSE(KillTimer(hwnd, reinterpret_cast<UINT_PTR>(&picture)));
  EXPECT_EQ(picture.FrameCountOfImage(), 1);
}

// Zero delays in the GIF become 10 for each frame. CurrentFrame counts from 1 and names the frame
// to paint next: after red (frame 1) is shown it is 2; after blue it wraps to 1, and after red
// again it is 2.
TEST_P(PictureTest, AnimatedImagePlaysItsFramesAndZeroDelaysBecomeTen) {
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);  // an animation waits while it cannot be seen
  Ex_Picture picture;
  picture.Create(hwnd, 20, 20, 40, 30, kTwoFramesNoDelays, true, 0, true);
  EXPECT_EQ(picture.FrameCountOfImage(), 2);
  EXPECT_EQ(picture.Delays(), (std::vector<int>{10, 10}));
  Pump();
  EXPECT_TRUE(PixelNear(Pixel(40, 35), 0xFEFE0000, 3));  // first frame: red
  EXPECT_EQ(picture.CurrentFrame(), 2);                  // the next one to paint
  // Its timer paints the blue frame, then the red one again.
  EXPECT_TRUE(PumpUntil([&] { return PixelNear(Pixel(40, 35), 0xFE0000FE, 3); }));
  EXPECT_EQ(picture.CurrentFrame(), 1);
  EXPECT_TRUE(PumpUntil([&] { return PixelNear(Pixel(40, 35), 0xFEFE0000, 3); }));
  EXPECT_EQ(picture.CurrentFrame(), 2);

  // Animate(0) stops playback and repaints the first frame; pumping through three more timer
  // periods shows that nothing advances afterwards.
  picture.Animate(0);
  Pump();
  EXPECT_TRUE(PixelNear(Pixel(40, 35), 0xFEFE0000, 3));  // back at the first frame
  PumpWhileTimerTicks(3, 100);
  EXPECT_TRUE(PixelNear(Pixel(40, 35), 0xFEFE0000, 3));  // and it stays there
}

// GDI+ reads a GIF without graphic control blocks either as one without
// delays (the picture then takes 10 for every frame) or as one whose delays
// are all 0; either way every frame gets its turn.
TEST_P(PictureTest, AGifWithoutDelaysShowsEveryFrameInTurn) {
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);  // an animation waits while it cannot be seen
  Ex_Picture picture;
  picture.Create(hwnd, 20, 20, 40, 30, kTwoFramesWithoutDelays, true);
  EXPECT_EQ(picture.FrameCountOfImage(), 2);
  EXPECT_TRUE(picture.Delays() == std::vector<int>{10} ||
              picture.Delays() == std::vector<int>(2, 0))
      << ::testing::PrintToString(picture.Delays());
  // Frames of no delay may turn before the first look on a busy machine:
  // the test watches for red, blue and red again, in that order.
  EXPECT_TRUE(PumpUntil([&] { return PixelNear(Pixel(40, 35), 0xFEFE0000, 3); }));
  EXPECT_TRUE(PumpUntil([&] { return PixelNear(Pixel(40, 35), 0xFE0000FE, 3); }));
  EXPECT_TRUE(PumpUntil([&] { return PixelNear(Pixel(40, 35), 0xFEFE0000, 3); }));
}

// Non-zero delays are kept exactly as read from the image.
TEST_P(PictureTest, DelaysComeFromTheImage) {
  Ex_Picture picture;
  picture.Create(hwnd, 20, 20, 40, 30, kThreeFramesDelays, true);
  EXPECT_EQ(picture.FrameCountOfImage(), 3);
  EXPECT_EQ(picture.Delays(), (std::vector<int>{5, 7, 9}));
}

// ControlParam(&picture) is the frame timer's WM_TIMER wParam. The hook counts those ticks and
// returns -1 so that the message still reaches the picture. ticking needs two ticks before
// PumpUntil gives up; still pumps pending work first, then expects no tick over five 100 ms
// periods.
TEST_P(PictureTest, AnimationTicksOnlyWhileThePictureAndItsWindowCanBeSeen) {
  Ex_Picture picture;
  picture.Create(hwnd, 20, 20, 40, 30, kTwoFramesNoDelays, true, 0, true);
  const UINT_PTR timer = ControlParam(&picture);
  // The frame timer's ticks, seen through the message hook (100 ms frames).
  int ticks = 0;
  window.SetMessageHook([&](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    if (message == WM_TIMER && wParam == timer) ++ticks;
    return -1;
  });
  const auto ticking = [&] {
    ticks = 0;
    return PumpUntil([&] { return ticks >= 2; });
  };
  const auto still = [&] {
    Pump();
    ticks = 0;
    PumpWhileTimerTicks(5, 100);
    return ticks == 0;
  };
  EXPECT_TRUE(still());  // a window never shown
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  EXPECT_TRUE(ticking());
  picture.Visible(0);
  EXPECT_TRUE(still());
  picture.Visible(1);
  EXPECT_TRUE(ticking());
  // A still image, or an animation stopped, waits for nothing.
  picture.Animate(0);
  EXPECT_TRUE(still());
}

// Changing the image with kCrossFade starts a transition; a frame-timer WM_TIMER sent meanwhile
// must not end it. When the transition finishes, TransitionFrames is back to 0 and the new green
// is on screen.
TEST_P(PictureTest, ImageChangeWithAnEffectPlaysATransitionAndIgnoresFrameTicks) {
  Ex_Picture picture;
  picture.Create(hwnd, 20, 20, 40, 30, EncodedPng(0xFFFF0000));
  Pump();
  picture.Image(EncodedPng(0xFF00FF00), kCrossFade, 3, 20);
  EXPECT_TRUE(picture.TransitionRunning());
  SendMessageW(hwnd, WM_TIMER, ControlParam(&picture), 0);  // ignored meanwhile
  EXPECT_TRUE(picture.TransitionRunning());
  ASSERT_TRUE(PumpUntil([&] { return !picture.TransitionRunning(); }));
  EXPECT_EQ(picture.TransitionFrames(), 0);
  EXPECT_TRUE(PixelNear(Pixel(40, 35), 0xFE00FE00, 2));
}

// Undecodable bytes leave CurrentFrame at 0 and start no timer. Only the green background and the
// black border paint, and the border's left edge lies at x = 20, where the picture begins.
TEST_P(PictureTest, UndecodableBytesPaintOnlyBackgroundAndBorder) {
  Ex_Picture picture;
  const std::uint8_t junk[] = {1, 2, 3};
  picture.Create(hwnd, 20, 20, 40, 30, junk, false, ColourToArgb(0x00FF00), false, 1, {},
                 0xFF000000);
  Pump();
  EXPECT_EQ(picture.CurrentFrame(), 0);
  EXPECT_TRUE(PixelNear(Pixel(40, 35), 0xFE00FE00, 2));  // the background
  EXPECT_TRUE(PixelNear(Pixel(20, 35), 0xFF000000, 2));  // the border's left edge
  EXPECT_FALSE(KillTimer(hwnd, reinterpret_cast<UINT_PTR>(&picture)));
}

// Only checks that the icon's centre differs from the theme background, not that it has a
// particular colour.
TEST_P(PictureTest, IconPictureShowsTheIcon) {
  Ex_Picture picture;
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  ASSERT_TRUE(picture.CreateFromIcon(hwnd, 20, 20, 32, 32, icon));
  EXPECT_EQ(picture.FrameCountOfImage(), 1);
  Pump();
  EXPECT_NE(Pixel(36, 36), ThemePixel());
}

// Each picture test runs once with the Bool parameter false and once with it true, with names from
// LayeredName.
INSTANTIATE_TEST_SUITE_P(Windows, PictureTest, ::testing::Bool(), LayeredName);

}  // namespace
