// Decodes the embedded images with the platform's own decoders, as the
// program will: GDI+ from a stream on a global memory block, and OLE picture
// loading for the row placeholder.
// Each block needs the one before it.
#include <windows.h>

#include <objidl.h>
#include <ocidl.h>
#include <olectl.h>

#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include "tests/embedded_images/embedded_image_table.h"
#include "tests/embedded_images/image_headers.h"

namespace {

using Gdiplus::ARGB;
using Gdiplus::GpBitmap;
using Gdiplus::GpImage;
using Gdiplus::Ok;
namespace flat = Gdiplus::DllExports;

// Deleters for unique_ptr, so each handle is released on every way out of a test, including a
// failed ASSERT's early return.
struct ComRelease {
  void operator()(IUnknown* object) const { object->Release(); }
};
struct ImageDispose {
  void operator()(GpBitmap* bitmap) const { flat::GdipDisposeImage(bitmap); }
};
struct IconDestroy {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct ObjectDelete {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using StreamHolder = std::unique_ptr<IStream, ComRelease>;
using BitmapHolder = std::unique_ptr<GpBitmap, ImageDispose>;
using IconHolder = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroy>;
using GdiObjectHolder = std::unique_ptr<std::remove_pointer_t<HGDIOBJ>, ObjectDelete>;

// A stream over a copy of the bytes in a movable global block; releasing the
// stream frees the block.
StreamHolder StreamOver(ByteView bytes) {
  // CreateStreamOnHGlobal takes a movable block, whose address exists only while it is locked. The
  // bytes are therefore copied under a lock that is dropped before the stream takes the block.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return nullptr;
  void* target = GlobalLock(block);
  if (!target) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(target, bytes.data(), bytes.size());
  GlobalUnlock(block);
  IStream* stream = nullptr;
  // With TRUE the stream owns the block and frees it on release. The block is this function's to
  // free only when creation fails.
  if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
    GlobalFree(block);
    return nullptr;
  }
  return StreamHolder(stream);
}

// GDI+ may read from the stream for as long as the bitmap lives, so the two
// are kept together; the bitmap goes first.
struct DecodedImage {
  // Members are destroyed in reverse order of declaration, which is what disposes of the bitmap
  // ahead of the stream.
  StreamHolder stream;
  BitmapHolder bitmap;

  // False when decoding failed, even if the stream was made.
  explicit operator bool() const { return bitmap != nullptr; }
  UINT Width() const {
    UINT width = 0;
    flat::GdipGetImageWidth(bitmap.get(), &width);
    return width;
  }
  UINT Height() const {
    UINT height = 0;
    flat::GdipGetImageHeight(bitmap.get(), &height);
    return height;
  }
  ARGB Pixel(int x, int y) const {
    ARGB colour = 0;
    // A failed read is recorded as a test failure but still returns 0. The caller then goes on
    // with a fully transparent black pixel.
    EXPECT_EQ(flat::GdipBitmapGetPixel(bitmap.get(), x, y, &colour), Ok) << x << ", " << y;
    return colour;
  }
};

DecodedImage Decode(ByteView bytes) {
  DecodedImage image{StreamOver(bytes), nullptr};
  GpBitmap* bitmap = nullptr;
  // The bitmap is kept only on success. A failed decode leaves it null, and the stream is released
  // along with the image.
  if (image.stream && flat::GdipCreateBitmapFromStream(image.stream.get(), &bitmap) == Ok)
    image.bitmap.reset(bitmap);
  return image;
}

// The bytes as a decoder must see them: the two strips get their signature back.
std::vector<std::uint8_t> DecodableBytes(const EmbeddedImage& image) {
  const ByteView bytes = image.bytes();
  if (image.format == ImageFormat::kPngWithoutSignature) return WithPngSignature(bytes);
  return {bytes.begin(), bytes.end()};
}

DecodedImage DecodeEmbedded(const EmbeddedImage& image) {
  // The temporary vector lives until this statement ends and StreamOver copies its bytes, so the
  // image does not depend on it afterwards.
  return Decode(DecodableBytes(image));
}

int Alpha(ARGB c) {
  // ARGB holds alpha in the top byte, then red, green and blue. For example, 0x80FF4000 gives
  // alpha 128, red 255, green 64 and blue 0.
  return c >> 24 & 0xFF;
}
int Red(ARGB c) {
  return c >> 16 & 0xFF;
}
int Green(ARGB c) {
  return c >> 8 & 0xFF;
}
int Blue(ARGB c) {
  return c & 0xFF;
}

class EmbeddedImageDecoding : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Gdiplus::GdiplusStartupInput input;
    // GDI+ and COM start once for the suite, because the OLE picture test needs COM. Teardown
    // stops them in reverse order.
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Ok);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  }
  static void TearDownTestSuite() {
    CoUninitialize();
    Gdiplus::GdiplusShutdown(token_);
  }

 private:
  static inline ULONG_PTR token_ = 0;
};

TEST_F(EmbeddedImageDecoding, EachDecodesToItsPixelSize) {
  for (const EmbeddedImage& image : kEmbeddedImages) {
    SCOPED_TRACE(image.name);
    const DecodedImage decoded = DecodeEmbedded(image);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.Width(), image.size.width);
    EXPECT_EQ(decoded.Height(), image.size.height);
  }
}

TEST_F(EmbeddedImageDecoding, StripsStoredWithoutSignatureDecodeOnlyWithIt) {
  for (const EmbeddedImage& image : kEmbeddedImages) {
    // The stored bytes must fail to decode as they are. That shows they really lack the signature
    // and that the one DecodeEmbedded adds is what makes them readable.
    if (image.format != ImageFormat::kPngWithoutSignature) continue;
    SCOPED_TRACE(image.name);
    EXPECT_FALSE(Decode(image.bytes()));
    EXPECT_TRUE(DecodeEmbedded(image));
  }
}

TEST_F(EmbeddedImageDecoding, CaptionCellsHoldAGlyphAndAreSeparatedByEmptyColumns) {
  const DecodedImage strip = DecodeEmbedded(kCaptionButtonGlyphs);
  ASSERT_TRUE(strip);
  struct Cell {
    int x, width;
  };
  // Three 39-pixel cells sit at 0, 40 and 80, then 28-pixel cells every 29 pixels from 120. (729 −
  // 120) / 29 gives 21 more, the last at 700, so its gap column 728 is the strip's last.
  std::vector<Cell> cells = {{0, 39}, {40, 39}, {80, 39}};
  for (int x = 120; x < 729; x += 29) cells.push_back({x, 28});
  ASSERT_EQ(cells.size(), 24u);  // 8 buttons (restore included) x 3 states
  for (const Cell& cell : cells) {
    SCOPED_TRACE(cell.x);
    int strongest = 0;
    // Each cell must reach nearly full alpha somewhere from row 2 down. The column right after it
    // must be transparent on every row.
    for (int y = 2; y < 20; ++y)
      for (int x = cell.x; x < cell.x + cell.width; ++x)
        strongest = std::max(strongest, Alpha(strip.Pixel(x, y)));
    EXPECT_GT(strongest, 200);
    for (int y = 0; y < 20; ++y) EXPECT_EQ(Alpha(strip.Pixel(cell.x + cell.width, y)), 0) << y;
  }
}

TEST_F(EmbeddedImageDecoding, CloseButtonTurnsRedWhenHotOrPressed) {
  const DecodedImage strip = DecodeEmbedded(kCaptionButtonGlyphs);
  ASSERT_TRUE(strip);
  // Left of the glyph, inside the face.
  EXPECT_EQ(Alpha(strip.Pixel(4, 10)), 0);
  // The cells at 40 and 80 must show an opaque face four pixels in, with red more than twice its
  // green and twice its blue.
  for (int x : {40, 80}) {
    const ARGB face = strip.Pixel(x + 4, 10);
    EXPECT_GT(Alpha(face), 200) << x;
    EXPECT_GT(Red(face), 2 * Green(face)) << x;
    EXPECT_GT(Red(face), 2 * Blue(face)) << x;
  }
}

TEST_F(EmbeddedImageDecoding, MessageBoxButtonFacesAreSeparateAndHotIsBlue) {
  const DecodedImage faces = DecodeEmbedded(kMessageBoxButtonFaces);
  ASSERT_TRUE(faces);
  // Four 13-pixel faces fill the 55-pixel strip at 0, 14, 28 and 42. Columns 13, 27 and 41 must
  // therefore be transparent top to bottom.
  for (int gap : {13, 27, 41})
    for (int y = 0; y < 28; ++y) EXPECT_EQ(Alpha(faces.Pixel(gap, y)), 0) << gap << ", " << y;
  // The left border halfway down: grey for the normal face, blue for the hot one.
  const ARGB normal = faces.Pixel(1, 12);
  const ARGB hot = faces.Pixel(15, 12);
  EXPECT_GT(Blue(hot) - Red(hot), 100);
  EXPECT_LT(Blue(normal) - Red(normal), 60);
}

TEST_F(EmbeddedImageDecoding, CheckBoxCellsShowTheirStates) {
  const DecodedImage ticks = DecodeEmbedded(kCheckBoxTicks);
  ASSERT_TRUE(ticks);
  // Counts the pixels that differ between the 17-pixel cells at columns a and b. The 68-pixel
  // strip holds four cells, at 0, 17, 34 and 51.
  auto differing = [&](int a, int b) {
    int count = 0;
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 17; ++x) count += ticks.Pixel(a + x, y) != ticks.Pixel(b + x, y);
    return count;
  };
  EXPECT_GT(differing(0, 34), 15);   // unchecked, checked
  EXPECT_GT(differing(17, 51), 15);  // the same, hot
  EXPECT_GT(differing(0, 17), 15);   // normal, hot
  // The tick's middle is dark; an unchecked box is light there.
  EXPECT_LT(Red(ticks.Pixel(34 + 8, 9)), 100);
  EXPECT_GT(Red(ticks.Pixel(8, 9)), 200);
}

TEST_F(EmbeddedImageDecoding, MessageBoxIconsHaveTheirColours) {
  const DecodedImage icons = DecodeEmbedded(kMessageBoxIcons);
  ASSERT_TRUE(icons);
  // Low in each disc, below the glyph.
  auto body = [&](int index) { return icons.Pixel(index * 40 + 20, 33); };
  const ARGB error = body(0), warning = body(1), question = body(2), information = body(3),
             success = body(4);
  for (ARGB c : {error, warning, question, information, success}) EXPECT_EQ(Alpha(c), 255);
  EXPECT_GT(Red(error), 2 * Green(error));
  EXPECT_GT(Red(warning), Green(warning));
  EXPECT_GT(Green(warning), Blue(warning) + 60);
  EXPECT_GT(Blue(question), Red(question) + 80);
  EXPECT_GT(Blue(information), Red(information) + 80);
  EXPECT_GT(Green(success), Red(success) + 60);
  EXPECT_GT(Green(success), Blue(success) + 60);
}

TEST_F(EmbeddedImageDecoding, MessageBoxGlossHasItsAlphaProfile) {
  const DecodedImage gloss = DecodeEmbedded(kMessageBoxGloss);
  ASSERT_TRUE(gloss);
  // Exact alpha at sample rows, including the drop from row 129 to 130. Both columns of the
  // 2-pixel strip must match on each row.
  const struct {
    int row, alpha;
  } rows[] = {{0, 58},    {16, 130},  {32, 198},  {64, 225}, {96, 234},
              {129, 250}, {130, 165}, {131, 204}, {159, 204}};
  for (const auto& r : rows) {
    EXPECT_EQ(Alpha(gloss.Pixel(0, r.row)), r.alpha) << r.row;
    EXPECT_EQ(gloss.Pixel(0, r.row), gloss.Pixel(1, r.row)) << r.row;
  }
  int previous = 0;
  for (int row = 0; row <= 96; ++row) {
    const ARGB c = gloss.Pixel(0, row);
    // Rows 0 to 96 are pure white, so only alpha varies there.
    EXPECT_EQ(c & 0xFFFFFF, 0xFFFFFFu) << row;
    EXPECT_GE(Alpha(c), previous) << row;  // rises without a dip
    previous = Alpha(c);
  }
  // Rows 97 to 128 need not rise; they only have to stay between 233 and 240.
  for (int row = 97; row <= 128; ++row) {
    EXPECT_GE(Alpha(gloss.Pixel(0, row)), 233) << row;
    EXPECT_LE(Alpha(gloss.Pixel(0, row)), 240) << row;
  }
}

TEST_F(EmbeddedImageDecoding, SkinIsBlueSkyAboveGreenGround) {
  const DecodedImage skin = DecodeEmbedded(kMainWindowSkin);
  ASSERT_TRUE(skin);
  // Three columns across the 1024-pixel width, each checked on row 4 near the top and row 597 near
  // the bottom of 602.
  for (int x : {20, 512, 1000}) {
    const ARGB sky = skin.Pixel(x, 4);
    const ARGB ground = skin.Pixel(x, 597);
    EXPECT_GT(Blue(sky), Red(sky) + 60) << x;
    EXPECT_GT(Green(ground), Red(ground) + 30) << x;
    EXPECT_GT(Green(ground), Blue(ground) + 30) << x;
  }
}

TEST_F(EmbeddedImageDecoding, PlaceholderAnimatesAndLoadsAsAnOlePicture) {
  const ByteView gif = kResultIconPlaceholder.bytes();
  // The GIF decodes as stored, with no bytes added.
  const DecodedImage decoded = Decode(gif);
  ASSERT_TRUE(decoded);
  const GUID time = {0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};
  UINT frames = 0;
  ASSERT_EQ(flat::GdipImageGetFrameCount(decoded.bitmap.get(), &time, &frames), Ok);
  EXPECT_EQ(frames, 12u);

  // The result image list takes the placeholder through OLE picture loading.
  const StreamHolder stream = StreamOver(gif);
  ASSERT_TRUE(stream);
  IPicture* loaded = nullptr;
  ASSERT_EQ(OleLoadPicture(stream.get(), static_cast<LONG>(gif.size()), FALSE, IID_IPicture,
                           reinterpret_cast<void**>(&loaded)),
            S_OK);
  // Ownership is taken right after the ASSERT, so the picture is released even if a later check
  // stops the test.
  const std::unique_ptr<IPicture, ComRelease> picture(loaded);
  SHORT type = PICTYPE_UNINITIALIZED;
  ASSERT_EQ(picture->get_Type(&type), S_OK);
  EXPECT_EQ(type, PICTYPE_BITMAP);
  OLE_HANDLE handle = 0;
  ASSERT_EQ(picture->get_Handle(&handle), S_OK);
  BITMAP bitmap{};
  // OLE_HANDLE is a 32-bit integer, so it is widened to pointer size before becoming an HBITMAP.
  ASSERT_NE(
      GetObjectW(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof bitmap, &bitmap),
      0);
  EXPECT_EQ(bitmap.bmWidth, 32);
  EXPECT_EQ(bitmap.bmHeight, 32);
}

TEST_F(EmbeddedImageDecoding, ProgramIconImagesLoadAsIcons) {
  // A file that cannot be opened reads as an empty vector.
  std::ifstream in(ZORVANE_PROGRAM_ICON, std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
  const auto images = ReadIconDirectory(file);
  ASSERT_TRUE(images.has_value()) << ZORVANE_PROGRAM_ICON;
  ASSERT_EQ(images->size(), 4u);
  for (const IconImage& image : *images) {
    // Each image is taken as square, with its side read from the width.
    const int side = static_cast<int>(image.size.width);
    SCOPED_TRACE(side);
    // Copied because CreateIconFromResourceEx takes a non-const pointer.
    std::vector<BYTE> bits(image.bits.begin(), image.bits.end());
    const IconHolder icon(CreateIconFromResourceEx(bits.data(), static_cast<DWORD>(bits.size()),
                                                   TRUE, 0x00030000, side, side, LR_DEFAULTCOLOR));
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon.get(), &info));
    // GetIconInfo hands back colour and mask bitmaps that the caller must delete; these holders do
    // so on every exit.
    const GdiObjectHolder colour(info.hbmColor), mask(info.hbmMask);
    BITMAP bitmap{};
    ASSERT_NE(GetObjectW(info.hbmColor, sizeof bitmap, &bitmap), 0);
    EXPECT_EQ(bitmap.bmWidth, side);
    EXPECT_EQ(bitmap.bmHeight, side);
  }
}

}  // namespace
