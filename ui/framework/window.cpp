/*
 * Attaches an Ex_Window object to an existing Win32 window and draws its frame: the window is
 * restyled as a borderless popup, subclassed so FrameWindowProc routes messages to the object, and
 * given caption controls, a compositor and a tooltip. SetSkin is the centre. It paints the skin
 * image or theme colour, border, shadow and window region into the compositor's back buffer,
 * copies that into the background surface and recomposes the controls. OnSize rebuilds the buffers
 * and repaints through SetSkin. Detach undoes Attach and is also run by OnDestroy and the
 * destructor. A control registry and a queue of control messages let queued work tell whether a
 * control is still the one it was issued for.
 */
#include "ui/framework/window.h"

#include <algorithm>
#include <cmath>

#include "net/code_page.h"
#include "net/colour.h"
#include "ui/framework/caption_button.h"
#include "ui/framework/caption_title.h"
#include "ui/framework/drawing.h"
#include "ui/framework/framework.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/images.h"
#include "ui/framework/picture.h"
#include "ui/framework/text_drawing.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// The window property holding the Ex_Window pointer; Attach sets it, FromHandle reads it and
// Detach removes it.
constexpr wchar_t kWindowProperty[] = L"Ex_Wnd_Control";

// The value GDI+ stores for `colour` in a 32-bit premultiplied bitmap (its
// rounding is its own), taken from its clear of one pixel; none when that
// fails.
std::optional<std::uint32_t> StoredColour(Argb colour) {
  // GDI+ draws straight into this variable: the bitmap below is created over its four bytes.
  std::uint32_t pixel = 0;
  {
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromScan0(1, 1, 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(&pixel),
                                  &bitmap) != Ok)
      return std::nullopt;
    GdiplusBitmap ownedBitmap(bitmap);
    GpGraphics* graphics = nullptr;
    if (GdipGetImageGraphicsContext(bitmap, &graphics) != Ok) return std::nullopt;
    GdiplusGraphics ownedGraphics(graphics);
    if (GdipGraphicsClear(graphics, colour) != Ok) return std::nullopt;
  }
  return pixel;
}

// Sets the pixels of `region`, the graphics' clip, to `colour` as
// GdipGraphicsClear does, but writes them directly: GDI+ may spend many
// times as long on every pixel.
void ClearRegion(DibSurface& surface, HRGN region, Argb colour) {
  // With no stored value, or a region with no rectangles, the slower GDI+ clear under the
  // graphics' clip is used.
  const std::optional<std::uint32_t> stored = StoredColour(colour);
  const std::vector<RECT> rects = RegionRects(region);
  if (stored && !rects.empty())
    surface.Fill(*stored, rects);
  else
    GdipGraphicsClear(surface.Graphics(), colour);
}

// Average of the skin's colour bytes; black when the pixels cannot be read.
COLORREF AverageColour(GpBitmap* image) {
  // The skin is converted to a GDI bitmap so its pixels can be read with GetDIBits as plain 32-bit
  // values.
  HBITMAP handle = nullptr;
  if (GdipCreateHBITMAPFromBitmap(image, &handle, 0) != Ok || !handle) return 0;
  GdiBitmap owned(handle);
  BITMAP shape{};
  // A zero-sized bitmap returns black here, which also keeps `count` below from being zero.
  if (GetObjectW(handle, sizeof(shape), &shape) != sizeof(shape) || shape.bmWidth <= 0 ||
      shape.bmHeight <= 0)
    return 0;
  BITMAPINFO request{};
  request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  request.bmiHeader.biWidth = shape.bmWidth;
  // A positive height asks for bottom-up rows; the order does not matter for an average.
  request.bmiHeader.biHeight = shape.bmHeight;
  request.bmiHeader.biPlanes = 1;
  request.bmiHeader.biBitCount = 32;
  request.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(shape.bmWidth) * shape.bmHeight);
  const WindowDc screen(nullptr);
  const int rows =
      GetDIBits(screen.get(), handle, 0, shape.bmHeight, pixels.data(), &request, DIB_RGB_COLORS);
  if (rows != shape.bmHeight) return 0;
  std::uint64_t red = 0, green = 0, blue = 0;
  // Each 32-bit BI_RGB pixel keeps blue in the low byte, then green, then red; the top byte is
  // ignored.
  for (std::uint32_t pixel : pixels) {
    blue += pixel & 0xFF;
    green += (pixel >> 8) & 0xFF;
    red += (pixel >> 16) & 0xFF;
  }
  const std::uint64_t count = pixels.size();
  // 64-bit sums cannot overflow for any bitmap Windows can hold. Example: two pixels of red 200
  // and 100 give red 150.
  return RGB(red / count, green / count, blue / count);
}

GdiplusBitmap CloneBitmap(GpBitmap* image) {
  // Returns an empty owner for a null image or a failed clone, so callers test the result.
  if (!image) return nullptr;
  GpImage* clone = nullptr;
  if (GdipCloneImage(image, &clone) != Ok) return nullptr;
  return GdiplusBitmap(static_cast<GpBitmap*>(clone));
}

}  // namespace

WorkArea GetWorkArea() {
  // If the call fails the area stays all zeros.
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return WorkArea{area.left, area.top, area.right - area.left, area.bottom - area.top};
}

HWND CreateFrameWindow(const FrameWindowOptions& options) {
  const WorkArea area = GetWorkArea();
  const int width = options.width.value_or(380);
  const int height = options.height.value_or(250);
  // Unset positions centre the window in the work area. Example: a work area at 0 with width 1920
  // and the default width 380 gives x = (1920 − 380) / 2 = 770.
  const int x = options.x.value_or(area.left + (area.width - width) / 2);
  const int y = options.y.value_or(area.top + (area.height - height) / 2);
  const DWORD style = options.style.value_or(WS_POPUP | WS_SYSMENU | WS_MAXIMIZEBOX |
                                             WS_MINIMIZEBOX | WS_CLIPCHILDREN);
  const std::wstring title = ToWindowsWide(options.title);
  const std::wstring className = ToWindowsWide(options.className.value_or(kFrameClassName));
  static int creationParameter = 0;
  HWND window = CreateWindowExW(options.extendedStyle, className.c_str(), title.c_str(), style, x,
                                y, width, height, options.parent, nullptr,
                                GetModuleHandleW(nullptr), &creationParameter);
  if (!window) return nullptr;
  // For each icon size the window's own icon is taken, or else the class icon, and set back on the
  // window explicitly, so WM_GETICON answers with it later.
  for (const auto& [size, classIndex] :
       {std::pair{ICON_SMALL, GCLP_HICONSM}, {ICON_BIG, GCLP_HICON}}) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, size, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, classIndex));
    SendMessageW(window, WM_SETICON, size, reinterpret_cast<LPARAM>(icon));
  }
  if (options.show) {
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
  }
  return window;
}

Ex_Window::Ex_Window() : themeColour_(GetSysColor(COLOR_BTNFACE)) {}

Ex_Window::~Ex_Window() {
  Detach();
}

// The pointer is accepted only if the object is still attached to this handle, so a property left
// pointing at an object now attached elsewhere yields null.
Ex_Window* Ex_Window::FromHandle(HWND window) {
  if (!window) return nullptr;
  auto* object = static_cast<Ex_Window*>(GetPropW(window, kWindowProperty));
  return object && object->hwnd_ == window ? object : nullptr;
}

LRESULT CALLBACK Ex_Window::FrameWindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  // Windows without an attached object, such as messages after Detach, go to DefWindowProcW and
  // not to a saved procedure.
  if (Ex_Window* object = FromHandle(window)) return object->WindowProc(message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

bool Ex_Window::IsLiveControl(const Ex_Control* control) const {
  return registry_.Contains(control);
}

std::uint64_t Ex_Window::ControlSerial(const Ex_Control* control) const {
  return registry_.SerialOf(control);
}

bool Ex_Window::IsSameControl(const Ex_Control* control, std::uint64_t serial) const {
  return registry_.IsSame(control, serial);
}

void Ex_Window::RegisterControl(Ex_Control* control) {
  registry_.Add(control);
}

void Ex_Window::UnregisterControl(Ex_Control* control) {
  // Messages already issued for this control are dropped, so their tickets no longer find it.
  registry_.Remove(control);
  controlMessages_.DropIf(
      [control](const ControlMessageRecord& record) { return record.control == control; });
  // Timer ticks queued for it until now must not reach a control made at
  // the same address: they are dropped until this marker comes back.
  if (!hwnd_) return;
  // Without a window there is no queue to post the marker to, so the address is not retired.
  registry_.Retire(control);
  // If the marker cannot be posted it would never come back, so the address is unretired at once
  // instead of staying blocked.
  if (!PostMessageW(hwnd_, kMsgControlRetired, ControlParam(control), 0))
    registry_.Unretire(control);
}

void Ex_Window::ForgetControl(Ex_Control* control) {
  // Capture is released only when a press is in progress and this window still holds the capture.
  if (pressedControl_ == control) {
    if (pressed_ && GetCapture() == hwnd_) ReleaseCapture();
    pressedControl_ = nullptr;
    pressed_ = 0;
  }
  if (focus_ == control) focus_ = nullptr;
  if (hover_ == control) hover_ = nullptr;
  if (keyboardFocus_ == control) keyboardFocus_ = nullptr;
  // Every pointer the window keeps to the control is cleared, along with its mnemonics and timer,
  // so later input never reaches it.
  std::erase_if(mnemonics_, [control](const Mnemonic& m) { return m.control == control; });
  StopControlTimer(control);
}

LPARAM Ex_Window::IssueControlMessage(const Ex_Control* control, UINT message, WPARAM wParam,
                                      LPARAM lParam) {
  // The returned ticket is what DiscardControlMessage takes back; UnregisterControl drops every
  // record naming the control.
  return controlMessages_.Issue(ControlMessageRecord{control, message, wParam, lParam});
}

void Ex_Window::DiscardControlMessage(LPARAM ticket) {
  controlMessages_.Take(ticket);
}

bool Ex_Window::Attach(HWND window, const AttachOptions& options) {
  // Fails for a null or dead handle, the window already attached, or one attached to any
  // Ex_Window; an earlier window of this object is detached first.
  if (!window || !IsWindow(window) || window == hwnd_ || FromHandle(window)) return false;
  if (hwnd_) Detach();
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  layerAlpha_ = options.layerAlpha;
  skinLayout_ = options.skinLayout;
  fadeSkinEdges_ = options.fadeSkinEdges ? 1 : 0;
  cornerStyle_ = options.cornerStyle;
  // Without an explicit option the window is resizable exactly when its style has a sizing frame.
  resizable_ = options.resizable.value_or((style & WS_THICKFRAME) != 0) ? 1 : 0;
  dragMove_ = options.dragMove ? 1 : 0;
  // A requested blur is honoured only for a layered window; unset, it is on for an OS major
  // version of 6.
  if (options.blurBehind)
    blurBehind_ = *options.blurBehind && layerAlpha_ != kNotLayered ? 1 : 0;
  else
    blurBehind_ = OsMajorVersion() == 6 ? 1 : 0;
  nineGrid_ = options.nineGrid;
  if (options.skinSource) skinSource_ = options.skinSource;
  hwnd_ = window;

  LONG_PTR newStyle = style;
  // Unset flags mean the standard caption. Example: no flags and a style with only WS_MINIMIZEBOX
  // gives icon, title, close and minimize, plus the shadow bit that is always added. Flags of 0
  // add no WS_SYSMENU.
  int flags = options.captionFlags.value_or(kCaptionStandard);
  if (!options.captionFlags || flags != 0) newStyle |= WS_SYSMENU;
  if (!options.captionFlags || (flags & kCaptionStandard)) {
    flags |= kCaptionIcon | kCaptionTitle | kCaptionClose;
    if (style & WS_MAXIMIZEBOX) flags |= kCaptionMaximize;
    if (style & WS_MINIMIZEBOX) flags |= kCaptionMinimize;
  }
  flags &= ~kCaptionStandard;
  captionFlags_ = flags | kCaptionShadow;

  newStyle |= WS_POPUP;
  reference_ = this;
  // The property is set before the window procedure is replaced, so FromHandle finds this object
  // from the first routed message.
  SetPropW(window, kWindowProperty, this);
  defaultCursor_ = DefaultCursor();
  // The system frame is removed, and minimize or maximize boxes stay only when the caption has
  // those buttons.
  newStyle &= ~(WS_THICKFRAME | WS_DLGFRAME | WS_BORDER);
  if (!(captionFlags_ & kCaptionMinimize)) newStyle &= ~WS_MINIMIZEBOX;
  if (!(captionFlags_ & kCaptionMaximize)) newStyle &= ~WS_MAXIMIZEBOX;
  SetWindowLongPtrW(window, GWL_STYLE, newStyle);

  RECT rect{};
  GetWindowRect(window, &rect);
  width_ = rect.right - rect.left;
  height_ = rect.bottom - rect.top;
  // The compositor is sized from the window rectangle; SetSkin below returns without drawing if
  // its back buffer is not valid.
  compositor_.Attach(window, width_, height_, layerAlpha_ != kNotLayered);

  if (layerAlpha_ != kNotLayered)
    SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);

  previousProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameWindowProc)));

  BeginBusy();
  CreateCaption();
  // The skin composes everything next.
  compositor_.Queue().Clear();
  EndBusy();
  // The skin is drawn without being shown; a layered window is then presented once.
  SetSkin(options.skinImage, options.themeColour, kSkinLeaveToCaller, false);
  if (layerAlpha_ != kNotLayered) Present();

  tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, L"", WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0,
                             0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (tooltip_) {
    // The tooltip is made topmost without moving, sizing or activating it.
    SetWindowPos(tooltip_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    tooltipRecord_ = TTTOOLINFOW{};
    // The version-2 layout: every comctl32 accepts it, with or without a manifest.
    tooltipRecord_.cbSize = TTTOOLINFOW_V2_SIZE;
    tooltipRecord_.uFlags = TTF_SUBCLASS;
    tooltipRecord_.hwnd = window;
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 1024);
  }
  // The sizing frame is put back only after the skin is drawn, when the resizable option or
  // original style asked for it.
  if (resizable_)
    SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_THICKFRAME);
  return true;
}

void Ex_Window::CreateCaption() {
  if (captionFlags_ & kCaptionIcon) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(hwnd_, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd_, GCLP_HICONSM));
    iconPicture_ = std::make_unique<Ex_Picture>();
    // The window's small icon is drawn at (11, 11), 16 × 16, and takes no focus.
    iconPicture_->CreateFromIcon(hwnd_, 11, 11, 16, 16, icon);
    iconPicture_->Focusable(0);
  }
  if (captionFlags_ & kCaptionTitle) {
    const int length = GetWindowTextLengthW(hwnd_);
    // The buffer has room for the terminator; the string is then cut to the count GetWindowTextW
    // reports.
    std::wstring title(static_cast<size_t>(length) + 1, L'\0');
    title.resize(static_cast<size_t>(GetWindowTextW(hwnd_, title.data(), length + 1)));
    titleLabel_ = std::make_unique<Ex_CaptionTitle>();
    // Its width comes from LayoutCaption.
    titleLabel_->Create(hwnd_, 0, 9, 0, 18, title);
  }
  // Buttons are created in this fixed order, and LayoutCaption places them right to left in the
  // same order, so close is rightmost.
  for (int flag : {kCaptionClose, kCaptionMaximize, kCaptionMinimize, kCaptionMenu, kCaptionSkin,
                   kCaptionFeedback, kCaptionSettings}) {
    if (!(captionFlags_ & flag)) continue;
    auto button = std::make_unique<Ex_CaptionButton>();
    button->Create(hwnd_, 0, 7, Ex_CaptionButton::WidthOf(flag), Ex_CaptionButton::kHeight, flag);
    captionButtons_.push_back(std::move(button));
  }
}

void Ex_Window::LayoutCaption() {
  if (captionFlags_ == 0) return;
  // The close button is 39 wide while every step is 28: it reaches to
  // width − 6 and the next button starts at its left edge.
  int x = width_ - 5;
  // Example: width_ 400 with a close button gives x = 383, so close starts at 355 and the next
  // button at 327.
  if (captionFlags_ & kCaptionClose) x -= 12;
  for (const auto& button : captionButtons_) {
    x -= 28;
    button->SetBounds(static_cast<float>(x), 7, std::nullopt, std::nullopt, false);
  }
  if ((captionFlags_ & kCaptionTitle) && titleLabel_) {
    // The title starts at 28 after the icon or at 11 without one, and reaches to the leftmost
    // button. Example: three buttons in a 400-wide window leave x = 299, so the title is 271 wide.
    const int left = (captionFlags_ & kCaptionIcon) ? 28 : 11;
    titleLabel_->SetBounds(static_cast<float>(left), 10, static_cast<float>(x - left), 20, false);
  }
}

bool Ex_Window::CreateBuffers() {
  return compositor_.Resize(width_, height_);
}

int Ex_Window::DragMove(std::optional<int> value) {
  if (value) dragMove_ = *value;
  return dragMove_;
}

int Ex_Window::CornerStyle(std::optional<int> value) {
  if (value) cornerStyle_ = *value;
  return cornerStyle_;
}

GdiRegion Ex_Window::FrameRegion(int inset, int corner) const {
  if (cornerStyle_ == kCornersSquare) corner = 0;
  // CreateRoundRectRgn leaves out the right and bottom edges, hence the + 1; square corners force
  // a corner size of 0.
  return GdiRegion(
      CreateRoundRectRgn(inset, inset, width_ - inset + 1, height_ - inset + 1, corner, corner));
}

void Ex_Window::DrawShadow(GpGraphics* graphics, const RectF& frame) {
  const bool square = cornerStyle_ == kCornersSquare;
  const int alphas[4] = {45, 25, 10, 5};
  const float corners[2][4] = {{10, 12, 15, 18}, {1, 4, 7, 11}};
  // Four rings grow outward from the frame by 0 to 3 pixels with falling alpha, so the shadow
  // fades out; square windows use smaller corners.
  for (int i = 0; i < 4; ++i) {
    const float grow = static_cast<float>(i);
    const RectF ring(frame.X - grow, frame.Y - grow, frame.Width + 2 * grow,
                     frame.Height + 2 * grow);
    DrawRoundRect(graphics, ring, corners[square ? 1 : 0][i],
                  ColourToArgb(shadowColour_, alphas[i]));
  }
}

int Ex_Window::SetSkin(std::span<const std::uint8_t> image, std::optional<COLORREF> themeColour,
                       int transition, bool noNotify) {
  DibSurface& backBuffer = compositor_.BackBuffer();
  // With no window or back buffer nothing is drawn. Every path through this method returns 1.
  if (!hwnd_ || !backBuffer.Valid()) return 1;
  BeginBusy();
  Ex_Window* source = FromHandle(skinSource_);
  if (source && source != this) {
    // A copy: the source window may go first.
    skinImage_ = CloneBitmap(source->skinImage_.get());
    themeColour_ = source->themeColour_;
  } else if (!image.empty()) {
    skinImage_ = LoadBitmapFromBytes(image, false);
    if (skinImage_) themeColour_ = AverageColour(skinImage_.get());
  }
  // An explicit theme colour wins over the colour averaged from the skin.
  if (themeColour && *themeColour != kNoThemeColour) themeColour_ = *themeColour;

  const bool layered = layerAlpha_ != kNotLayered;
  if (transition == kSkinFadeIn && layered) {
    // The picture shown until now is copied before the back buffer is cleared, so the fade starts
    // from it.
    fadeSurface_.Create(compositor_.WindowDc(), width_, height_);
    backBuffer.Sync();
    BitBlt(fadeSurface_.Dc(), 0, 0, width_, height_, backBuffer.Dc(), 0, 0, SRCCOPY);
  }
  GpGraphics* graphics = backBuffer.Graphics();
  ResetClip(graphics);
  // The back buffer starts fully transparent; only what is drawn below becomes visible.
  backBuffer.Fill(0);
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const RectF frame(5, 5, w - 10, h - 10);
  GpBitmap* skin = skinImage_.get();
  const float skinWidth = static_cast<float>(ImageWidth(skin));
  const float skinHeight = static_cast<float>(ImageHeight(skin));

  if (cornerStyle_ == kCornersImageOnly) {
    if (skin) {
      // The nine-grid rectangle is used only when it has positive width and height; otherwise the
      // image is drawn at its own size at the origin.
      const bool nineGrid = nineGrid_.right > nineGrid_.left && nineGrid_.bottom > nineGrid_.top;
      if (nineGrid)
        DrawNineGrid(graphics, skin, RectF(0, 0, w, h),
                     MakeRect(nineGrid_.left, nineGrid_.top, nineGrid_.right - nineGrid_.left,
                              nineGrid_.bottom - nineGrid_.top));
      else
        DrawImageNatural(graphics, skin, RectF(0, 0, skinWidth, skinHeight), false);
    }
  } else {
    // Drawing is clipped to the frame inset 6 pixels with corner size 4, and the theme colour
    // fills it under the skin.
    GdiRegion clipRegion = FrameRegion(6, 4);
    GdipSetClipHrgn(graphics, clipRegion.get(), CombineModeReplace);
    if (skin) {
      ClearRegion(backBuffer, clipRegion.get(), ColourToArgb(themeColour_, 255));
      if (skinLayout_ == kSkinLayoutStretched) {
        DrawImageRect(graphics, skin, frame);
      } else if (skinLayout_ == kSkinLayoutCentred) {
        // Example: a 400-wide window and a 300-wide skin place it at x = 50; the fade then covers
        // one pixel beyond each edge.
        RectF place(std::trunc((w - skinWidth) / 2), std::trunc((h - skinHeight) / 2), skinWidth,
                    skinHeight);
        DrawImageNatural(graphics, skin, place, false);
        if (fadeSkinEdges_) {
          OffsetRect(-1, -1, 1, 1, place);
          EdgeFade(graphics, place, themeColour_, 100, true, true, true, true);
        }
      } else if (skinLayout_ == kSkinLayoutNatural) {
        DrawImageNatural(graphics, skin, RectF(5, 5, skinWidth, skinHeight), false);
        if (fadeSkinEdges_)
          EdgeFade(graphics, RectF(0, 0, skinWidth, skinHeight), themeColour_, 100, false, false,
                   true, true);
      }
      if (layered) {
        // The composed frame is lifted out, its area cleared to transparent and drawn back with
        // alpha layerAlpha_, so the skin takes the layer's opacity.
        backBuffer.Sync();
        GdiplusBitmap picture = CloneArea(backBuffer.Bitmap(), RectF(0, 0, w, h));
        ClearRegion(backBuffer, clipRegion.get(), 0);
        if (picture) DrawImageAlpha(graphics, picture.get(), RectF(0, 0, w, h), layerAlpha_);
      }
    } else {
      ClearRegion(backBuffer, clipRegion.get(),
                  ColourToArgb(themeColour_, layered ? layerAlpha_ : 255));
    }
  }
  if (backgroundPaintHook_) {
    // The compositor's generation is compared after the hook to see whether the buffers were
    // replaced.
    const std::uint64_t generation = compositor_.Generation();
    backgroundPaintHook_(hwnd_, graphics, width_, height_);
    // The hook resized the window (which made a new skin in new buffers) or
    // ended it: this skin's graphics went with the old buffers.
    if (compositor_.Generation() != generation) {
      // A fade already running keeps its surface.
      if (!fading_) fadeSurface_.Release();
      EndBusy();
      return 1;
    }
  }
  if (cornerStyle_ != kCornersImageOnly) {
    // Two borders are drawn one and two pixels inside the frame.
    RectF inner = frame;
    OffsetRect(1, 1, -2, -2, inner);
    RectF innermost = inner;
    OffsetRect(1, 1, -2, -2, innermost);
    if (cornerStyle_ == kCornersSquare) {
      DrawBorder(graphics, RectF(inner.X, inner.Y, inner.Width + 1, inner.Height + 1),
                 ColourToArgb(0x606060, 204));
      DrawBorder(graphics,
                 RectF(innermost.X, innermost.Y, innermost.Width + 1, innermost.Height + 1),
                 ColourToArgb(0xFFFFFF, 102));
    } else {
      DrawRoundRect(graphics, inner, 7, ColourToArgb(0x606060, 204));
      DrawRoundRect(graphics, innermost, 6, ColourToArgb(0xFFFFFF, 102));
    }
    ResetClip(graphics);
    if (!layered) {
      // A maximized window gets a region inset 5 instead of 6.
      GdiRegion region = FrameRegion(IsZoomed(hwnd_) ? 5 : 6, 5);
      // The system owns the region once it is set.
      if (SetWindowRgn(hwnd_, region.get(), TRUE)) region.release();
    } else if (captionFlags_ & kCaptionShadow) {
      DrawShadow(graphics, frame);
    }
  }
  backBuffer.Sync();
  // The finished frame is copied into the compositor's background surface, which controls are
  // composed over.
  BitBlt(compositor_.Background().Dc(), 0, 0, width_, height_, backBuffer.Dc(), 0, 0, SRCCOPY);
  GdiFlush();
  if (cornerStyle_ != kCornersImageOnly) {
    // Controls are clipped to the frame inset 7 pixels; the image-only style leaves them
    // unclipped.
    GdiRegion clip = FrameRegion(7, 3);
    compositor_.SetControlClip(clip.get());
  } else {
    compositor_.SetControlClip(nullptr);
  }
  // The caption is laid out here because width_ may have changed since the last call.
  LayoutCaption();
  // Everything is composed: what was put off meanwhile is covered.
  ComposeAll(!noNotify);
  EndBusy();
  // The blur covers the frame from 6 pixels in to 5 from the far edges, with corner size 6.
  if (blurBehind_ && layered) EnableBlur(RECT{6, 6, width_ - 5, height_ - 5}, 6);
  if (transition == kSkinShowNow) {
    Present();
  } else if (transition == kSkinFadeIn) {
    StartFadeIn();
  }
  return 1;
}

bool Ex_Window::EnableBlur(const RECT& rect, int corner) {
  // Blur is tried only on OS major version 6, for a layered window whose corner style is not
  // image-only.
  if (OsMajorVersion() != 6 || cornerStyle_ == kCornersImageOnly || layerAlpha_ == kNotLayered)
    return false;
  HMODULE dwm = GetModuleHandleW(L"dwmapi.dll");
  // Loaded on first use and kept: Windows before Vista have no dwmapi.dll.
  if (!dwm) dwm = LoadLibraryW(L"dwmapi.dll");
  if (!dwm) return false;
  using IsCompositionEnabled = HRESULT(WINAPI*)(BOOL*);
  // This follows the layout of the DWM_BLURBEHIND structure; the two flags mark the enable field
  // and the region as set.
  struct BlurBehind {
    DWORD flags;
    BOOL enable;
    HRGN region;
    BOOL transitionOnMaximized;
  };
  using EnableBlurBehindWindow = HRESULT(WINAPI*)(HWND, const BlurBehind*);
  auto isEnabled = reinterpret_cast<IsCompositionEnabled>(
      reinterpret_cast<void*>(GetProcAddress(dwm, "DwmIsCompositionEnabled")));
  auto enableBlur = reinterpret_cast<EnableBlurBehindWindow>(
      reinterpret_cast<void*>(GetProcAddress(dwm, "DwmEnableBlurBehindWindow")));
  BOOL composition = FALSE;
  // With DWM composition off, nothing is requested and false is returned.
  if (!isEnabled || !enableBlur || isEnabled(&composition) != S_OK || !composition) return false;
  constexpr DWORD kEnable = 0x1, kBlurRegion = 0x2;
  GdiRegion region(
      CreateRoundRectRgn(rect.left, rect.top, rect.right, rect.bottom, corner, corner));
  const BlurBehind blur{kEnable | kBlurRegion, TRUE, region.get(), FALSE};
  // Once the request is made the method returns true; the HRESULT of the call is not checked.
  enableBlur(hwnd_, &blur);
  return true;
}

void Ex_Window::SetShadowColour(COLORREF colour) {
  shadowColour_ = colour;
}

void Ex_Window::ComposeArea(const RectF& rect) {
  compositor_.ComposeNow(rect);
}

void Ex_Window::ComposeAll(bool notify) {
  if (notify) {
    // A control may go away while it repaints for the new skin.
    for (const HeldControl& held : HoldSiblings(firstControl_))
      if (Ex_Control* control = Alive(held)) DispatchToControl(control, kMsgSkinChanged, 0, 0);
  }
  compositor_.ComposeAll();
}

std::vector<Ex_Window::HeldControl> Ex_Window::HoldSiblings(Ex_Control* first) const {
  std::vector<HeldControl> held;
  // Collects the control and everything after it on the next_ chain.
  for (Ex_Control* control = first; control; control = control->next_)
    held.push_back(Hold(control));
  return held;
}

void Ex_Window::Present(std::optional<RectF> rect) {
  compositor_.Present(rect);
}

void Ex_Window::QueueRedraw(const RectF& rect, int kind) {
  // kRedrawNow composes the area at once; any other kind only marks it for later.
  if (kind == kRedrawNow)
    compositor_.ComposeNow(rect);
  else
    compositor_.Invalidate(rect);
}

void Ex_Window::OnSize(HWND window, UINT sizeType, LPARAM) {
  // Minimizing, or a size message for a window other than the attached one, changes nothing.
  if (sizeType == SIZE_MINIMIZED || window != hwnd_) return;
  RECT rect{};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // An unchanged size skips the costly rebuild of buffers and skin.
  if (width == width_ && height == height_) return;
  // The fade's surface has the old size: the window shows in full at once.
  EndFadeIn();
  width_ = width;
  height_ = height;
  if (resizeHook_) resizeHook_(window, width, height);
  // The hook may have ended the window.
  if (hwnd_ != window) return;
  // The buffers get the new size first, and SetSkin then redraws the current skin in them, shown
  // at once and without notifying controls.
  CreateBuffers();
  SetSkin({}, themeColour_, kSkinShowNow, true);
}

void Ex_Window::OnDestroy(HWND window) {
  // Messages about any other window are ignored.
  if (window == hwnd_) Detach();
}

void Ex_Window::Detach() {
  if (!hwnd_) return;
  HWND window = hwnd_;
  BeginBusy();
  // The timer was set with this object's address as its id.
  KillTimer(window, reinterpret_cast<UINT_PTR>(this));
  // The tooltip subclasses the window: it goes before our procedure does.
  if (tooltip_) {
    SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tooltipRecord_));
    DestroyWindow(tooltip_);
    tooltip_ = nullptr;
  }
  // The previous procedure is restored only if FrameWindowProc is still the current one.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == &FrameWindowProc)
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
  compositor_.Queue().Clear();
  // Destroy may unlink the control itself; if it is still first it is unlinked here, so the loop
  // always advances.
  while (firstControl_) {
    Ex_Control* control = firstControl_;
    control->Destroy();
    if (firstControl_ == control) control->Unlink();
  }
  // Destroyed with the other controls above; only the objects remain.
  captionButtons_.clear();
  iconPicture_.reset();
  titleLabel_.reset();
  skinImage_.reset();
  if (pressed_ && GetCapture() == window) ReleaseCapture();
  // Every remaining pointer to a control is cleared, since all controls are gone.
  pressedControl_ = focus_ = hover_ = keyboardFocus_ = nullptr;
  pressed_ = 0;
  firstControl_ = lastControl_ = nullptr;
  captionFlags_ = 0;
  fadeSurface_.Release();
  fading_ = false;
  compositor_.Detach();
  mnemonics_.clear();
  timers_.clear();
  // The property goes last with the other state, so FromHandle no longer finds this object for the
  // window.
  RemovePropW(window, kWindowProperty);
  registry_.Clear();
  controlMessages_.Clear();
  previousProc_ = nullptr;
  reference_ = nullptr;
  hwnd_ = nullptr;
  mouseTracking_ = 0;
  animating_ = closePending_ = closing_ = false;
}

bool Ex_Window::SaveBackBuffer(const std::wstring& path) const {
  const DibSurface& backBuffer = compositor_.BackBuffer();
  if (!backBuffer.Valid()) return false;
  // Pending GDI+ drawing is synchronized before the bitmap is written.
  backBuffer.Sync();
  CLSID png{};
  // GdipSaveImageToFile encodes with the encoder whose CLSID is parsed here.
  CLSIDFromString(L"{557CF406-1A04-11D3-9A73-0000F81EF32E}", &png);
  return GdipSaveImageToFile(backBuffer.Bitmap(), path.c_str(), &png, nullptr) == Ok;
}

void Ex_Window::SetDefaultCursor(HCURSOR cursor) {
  defaultCursor_ = cursor;
}
void Ex_Window::SetCloseAnimation(int effect) {
  closeAnimation_ = effect;
}
void Ex_Window::SetBackgroundPaintHook(BackgroundPaintHook hook) {
  // SetSkin calls this hook only when it is non-empty, so an empty function turns it off.
  backgroundPaintHook_ = std::move(hook);
}
void Ex_Window::SetMessageHook(MessageHook hook) {
  messageHook_ = std::move(hook);
}
void Ex_Window::SetResizeHook(ResizeHook hook) {
  // OnSize calls this hook only when it is non-empty; it runs before the buffers are rebuilt.
  resizeHook_ = std::move(hook);
}
void Ex_Window::SetMouseDownHook(ControlHook hook) {
  mouseDownHook_ = std::move(hook);
}
void Ex_Window::SetMouseUpHook(ControlHook hook) {
  mouseUpHook_ = std::move(hook);
}
void Ex_Window::SetClickHook(ControlHook hook) {
  clickHook_ = std::move(hook);
}
void Ex_Window::SetDoubleClickHook(ControlHook hook) {
  doubleClickHook_ = std::move(hook);
}
void Ex_Window::SetRightDownHook(ControlHook hook) {
  rightDownHook_ = std::move(hook);
}
void Ex_Window::SetRightUpHook(ControlHook hook) {
  rightUpHook_ = std::move(hook);
}
void Ex_Window::SetMouseLeaveHook(ControlHook hook) {
  mouseLeaveHook_ = std::move(hook);
}
void Ex_Window::SetMouseEnterHook(ControlHook hook) {
  mouseEnterHook_ = std::move(hook);
}
void Ex_Window::SetFocusGainedHook(ControlHook hook) {
  focusGainedHook_ = std::move(hook);
}
void Ex_Window::SetFocusLostHook(ControlHook hook) {
  focusLostHook_ = std::move(hook);
}
