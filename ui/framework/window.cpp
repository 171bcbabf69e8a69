#include "ui/framework/window.h"

#include <algorithm>
#include <cmath>

#include "net/code_page.h"
#include "net/colour.h"
#include "ui/controls/label.h"
#include "ui/framework/caption_button.h"
#include "ui/framework/drawing.h"
#include "ui/framework/framework.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/images.h"
#include "ui/framework/picture.h"
#include "ui/framework/text_drawing.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

constexpr wchar_t kWindowProperty[] = L"Ex_Wnd_Control";

// Shared by every window for the cross-fade of transitions; it only grows.
DibSurface& ScratchSurface() {
  static DibSurface surface;
  return surface;
}

void GrowScratchSurface(HDC reference, int width, int height) {
  DibSurface& scratch = ScratchSurface();
  if (scratch.Valid() && scratch.Width() >= width && scratch.Height() >= height) return;
  scratch.Create(reference, std::max(width, scratch.Width()), std::max(height, scratch.Height()));
}

bool Intersects(const RectF& a, const RectF& b) {
  const float left = std::max(a.X, b.X), top = std::max(a.Y, b.Y);
  const float right = std::min(a.X + a.Width, b.X + b.Width);
  const float bottom = std::min(a.Y + a.Height, b.Y + b.Height);
  return right - left > 0 && bottom - top > 0;
}

RectF Intersection(const RectF& a, const RectF& b) {
  const float left = std::max(a.X, b.X), top = std::max(a.Y, b.Y);
  const float right = std::min(a.X + a.Width, b.X + b.Width);
  const float bottom = std::min(a.Y + a.Height, b.Y + b.Height);
  return RectF(left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f));
}

// The whole pixels of `rect` inside a width × height window, partly covered
// pixels included; empty when none is.
RECT PixelsInside(const RectF& rect, int width, int height) {
  RECT pixels{
      static_cast<LONG>(std::max(std::floor(rect.X), 0.0f)),
      static_cast<LONG>(std::max(std::floor(rect.Y), 0.0f)),
      static_cast<LONG>(std::min(std::ceil(rect.X + rect.Width), static_cast<float>(width))),
      static_cast<LONG>(std::min(std::ceil(rect.Y + rect.Height), static_cast<float>(height)))};
  if (pixels.right < pixels.left) pixels.right = pixels.left;
  if (pixels.bottom < pixels.top) pixels.bottom = pixels.top;
  return pixels;
}

RectF ToRectF(const RECT& pixels) {
  return RectF(static_cast<REAL>(pixels.left), static_cast<REAL>(pixels.top),
               static_cast<REAL>(pixels.right - pixels.left),
               static_cast<REAL>(pixels.bottom - pixels.top));
}

// Where a control's bitmap is drawn: its bounds, unless the bitmap was
// bounded to less, then the bitmap at its own size from the bounds' corner.
RectF BitmapPlace(const RectF& bounds, GpBitmap* bitmap) {
  RectF place = bounds;
  const float width = static_cast<float>(ImageWidth(bitmap));
  const float height = static_cast<float>(ImageHeight(bitmap));
  if (place.Width >= width + 1) place.Width = width;
  if (place.Height >= height + 1) place.Height = height;
  return place;
}

// Average of the skin's colour bytes; black when the pixels cannot be read.
COLORREF AverageColour(GpBitmap* image) {
  HBITMAP handle = nullptr;
  if (GdipCreateHBITMAPFromBitmap(image, &handle, 0) != Ok || !handle) return 0;
  GdiBitmap owned(handle);
  BITMAP shape{};
  if (GetObjectW(handle, sizeof(shape), &shape) != sizeof(shape) || shape.bmWidth <= 0 ||
      shape.bmHeight <= 0)
    return 0;
  BITMAPINFO request{};
  request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  request.bmiHeader.biWidth = shape.bmWidth;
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
  for (std::uint32_t pixel : pixels) {
    blue += pixel & 0xFF;
    green += (pixel >> 8) & 0xFF;
    red += (pixel >> 16) & 0xFF;
  }
  const std::uint64_t count = pixels.size();
  return RGB(red / count, green / count, blue / count);
}

GdiplusBitmap CloneBitmap(GpBitmap* image) {
  if (!image) return nullptr;
  GpImage* clone = nullptr;
  if (GdipCloneImage(image, &clone) != Ok) return nullptr;
  return GdiplusBitmap(static_cast<GpBitmap*>(clone));
}

}  // namespace

WorkArea GetWorkArea() {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return WorkArea{area.left, area.top, area.right - area.left, area.bottom - area.top};
}

HWND CreateFrameWindow(const FrameWindowOptions& options) {
  const WorkArea area = GetWorkArea();
  const int width = options.width.value_or(380);
  const int height = options.height.value_or(250);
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

Ex_Window* Ex_Window::FromHandle(HWND window) {
  if (!window) return nullptr;
  auto* object = static_cast<Ex_Window*>(GetPropW(window, kWindowProperty));
  return object && object->hwnd_ == window ? object : nullptr;
}

LRESULT CALLBACK Ex_Window::FrameWindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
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
  registry_.Remove(control);
  controlMessages_.DropIf(
      [control](const ControlMessageRecord& record) { return record.control == control; });
  // Timer ticks queued for it until now must not reach a control made at
  // the same address: they are dropped until this marker comes back.
  if (!hwnd_) return;
  registry_.Retire(control);
  if (!PostMessageW(hwnd_, kMsgControlRetired, ControlParam(control), 0))
    registry_.Unretire(control);
}

void Ex_Window::ForgetControl(Ex_Control* control) {
  if (pressedControl_ == control) {
    if (pressed_ && GetCapture() == hwnd_) ReleaseCapture();
    pressedControl_ = nullptr;
    pressed_ = 0;
  }
  if (focus_ == control) focus_ = nullptr;
  if (hover_ == control) hover_ = nullptr;
  if (keyboardFocus_ == control) keyboardFocus_ = nullptr;
  std::erase_if(mnemonics_, [control](const Mnemonic& m) { return m.control == control; });
}

LPARAM Ex_Window::IssueControlMessage(const Ex_Control* control, UINT message, WPARAM wParam,
                                      LPARAM lParam) {
  return controlMessages_.Issue(ControlMessageRecord{control, message, wParam, lParam});
}

LPARAM Ex_Window::IssueRedrawRequest(const RectF& rect) {
  return redrawRequests_.Issue(rect);
}

void Ex_Window::DiscardControlMessage(LPARAM ticket) {
  controlMessages_.Take(ticket);
}

void Ex_Window::DiscardRedrawRequest(LPARAM ticket) {
  redrawRequests_.Take(ticket);
}

bool Ex_Window::Attach(HWND window, const AttachOptions& options) {
  if (!window || !IsWindow(window) || window == hwnd_ || FromHandle(window)) return false;
  if (hwnd_) Detach();
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  layerAlpha_ = options.layerAlpha;
  skinLayout_ = options.skinLayout;
  fadeSkinEdges_ = options.fadeSkinEdges ? 1 : 0;
  cornerStyle_ = options.cornerStyle;
  resizable_ = options.resizable.value_or((style & WS_THICKFRAME) != 0) ? 1 : 0;
  dragMove_ = options.dragMove ? 1 : 0;
  if (options.blurBehind)
    blurBehind_ = *options.blurBehind && layerAlpha_ != -1 ? 1 : 0;
  else
    blurBehind_ = OsMajorVersion() == 6 ? 1 : 0;
  nineGrid_ = options.nineGrid;
  if (options.skinSource) skinSource_ = options.skinSource;
  hwnd_ = window;

  LONG_PTR newStyle = style;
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
  SetPropW(window, kWindowProperty, this);
  defaultCursor_ = DefaultCursor();
  newStyle &= ~(WS_THICKFRAME | WS_DLGFRAME | WS_BORDER);
  if (!(captionFlags_ & kCaptionMinimize)) newStyle &= ~WS_MINIMIZEBOX;
  if (!(captionFlags_ & kCaptionMaximize)) newStyle &= ~WS_MAXIMIZEBOX;
  SetWindowLongPtrW(window, GWL_STYLE, newStyle);

  RECT rect{};
  GetWindowRect(window, &rect);
  width_ = rect.right - rect.left;
  height_ = rect.bottom - rect.top;
  windowDc_ = WindowDc(window);
  CreateBuffers();

  if (layerAlpha_ != -1)
    SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);

  paintQueue_.Init(window, this);
  previousProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameWindowProc)));

  BeginBusy();
  CreateCaption();
  // The skin composes everything next.
  deferredAreas_.clear();
  EndBusy();
  SetSkin(options.skinImage, options.themeColour, -1, false);
  if (layerAlpha_ != -1) Present();

  tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, L"", WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0,
                             0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (tooltip_) {
    SetWindowPos(tooltip_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    tooltipRecord_ = TTTOOLINFOW{};
    // The version-2 layout: every comctl32 accepts it, with or without a manifest.
    tooltipRecord_.cbSize = TTTOOLINFOW_V2_SIZE;
    tooltipRecord_.uFlags = TTF_SUBCLASS;
    tooltipRecord_.hwnd = window;
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 1024);
  }
  if (resizable_)
    SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_THICKFRAME);
  return true;
}

void Ex_Window::CreateCaption() {
  if (captionFlags_ & kCaptionIcon) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(hwnd_, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd_, GCLP_HICONSM));
    iconPicture_ = std::make_unique<Ex_Picture>();
    iconPicture_->CreateFromIcon(hwnd_, 11, 11, 16, 16, icon);
    iconPicture_->Focusable(0);
  }
  if (captionFlags_ & kCaptionTitle) {
    LabelOptions options;
    options.textColour = ColourToArgb(0xFFFFFF, 250);
    options.autoContrast = true;
    options.trimming = StringTrimmingEllipsisCharacter;
    options.textEffect = kTextBlurredHalo;
    titleLabel_ = std::make_unique<Ex_Label>();
    // Its width comes from LayoutCaption.
    titleLabel_->Create(hwnd_, 0, 9, 0, 18, Text(), options);
    const int length = GetWindowTextLengthW(hwnd_);
    std::wstring title(static_cast<size_t>(length) + 1, L'\0');
    title.resize(static_cast<size_t>(GetWindowTextW(hwnd_, title.data(), length + 1)));
    titleLabel_->CaptionWide(title);
  }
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
  if (captionFlags_ & kCaptionClose) x -= 12;
  for (const auto& button : captionButtons_) {
    x -= 28;
    button->SetBounds(static_cast<float>(x), 7, std::nullopt, std::nullopt, false);
  }
  if ((captionFlags_ & kCaptionTitle) && titleLabel_) {
    const int left = (captionFlags_ & kCaptionIcon) ? 28 : 11;
    titleLabel_->SetBounds(static_cast<float>(left), 10, static_cast<float>(x - left), 20, false);
  }
}

bool Ex_Window::CreateBuffers() {
  const bool created = backBuffer_.Create(windowDc_.get(), width_, height_) &&
                       background_.Create(windowDc_.get(), width_, height_);
  GrowScratchSurface(windowDc_.get(), width_, height_);
  return created;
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
  if (cornerStyle_ == 0) corner = 0;
  return GdiRegion(
      CreateRoundRectRgn(inset, inset, width_ - inset + 1, height_ - inset + 1, corner, corner));
}

void Ex_Window::DrawShadow(GpGraphics* graphics, const RectF& frame) {
  const bool square = cornerStyle_ == 0;
  const int alphas[4] = {45, 25, 10, 5};
  const float corners[2][4] = {{10, 12, 15, 18}, {1, 4, 7, 11}};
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
  if (!hwnd_ || !backBuffer_.Valid()) return 1;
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
  if (themeColour && *themeColour != static_cast<COLORREF>(-1)) themeColour_ = *themeColour;

  const bool layered = layerAlpha_ != -1;
  if (transition == 1 && layered) {
    fadeSurface_.Create(windowDc_.get(), width_, height_);
    backBuffer_.Sync();
    BitBlt(fadeSurface_.Dc(), 0, 0, width_, height_, backBuffer_.Dc(), 0, 0, SRCCOPY);
  }
  GpGraphics* graphics = backBuffer_.Graphics();
  ResetClip(graphics);
  GdipGraphicsClear(graphics, 0);
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const RectF frame(5, 5, w - 10, h - 10);
  GpBitmap* skin = skinImage_.get();
  const float skinWidth = static_cast<float>(ImageWidth(skin));
  const float skinHeight = static_cast<float>(ImageHeight(skin));

  if (cornerStyle_ == 1) {
    if (skin) {
      const bool nineGrid = nineGrid_.right > nineGrid_.left && nineGrid_.bottom > nineGrid_.top;
      if (nineGrid)
        DrawNineGrid(graphics, skin, RectF(0, 0, w, h),
                     MakeRect(nineGrid_.left, nineGrid_.top, nineGrid_.right - nineGrid_.left,
                              nineGrid_.bottom - nineGrid_.top));
      else
        DrawImageNatural(graphics, skin, RectF(0, 0, skinWidth, skinHeight), false);
    }
  } else {
    GdiRegion clipRegion = FrameRegion(6, 4);
    GdipSetClipHrgn(graphics, clipRegion.get(), CombineModeReplace);
    if (skin) {
      GdipGraphicsClear(graphics, ColourToArgb(themeColour_, 255));
      if (skinLayout_ == 1) {
        DrawImageRect(graphics, skin, frame);
      } else if (skinLayout_ == 2) {
        RectF place(std::trunc((w - skinWidth) / 2), std::trunc((h - skinHeight) / 2), skinWidth,
                    skinHeight);
        DrawImageNatural(graphics, skin, place, false);
        if (fadeSkinEdges_) {
          OffsetRect(-1, -1, 1, 1, place);
          EdgeFade(graphics, place, themeColour_, 100, true, true, true, true);
        }
      } else if (skinLayout_ == 0) {
        DrawImageNatural(graphics, skin, RectF(5, 5, skinWidth, skinHeight), false);
        if (fadeSkinEdges_)
          EdgeFade(graphics, RectF(0, 0, skinWidth, skinHeight), themeColour_, 100, false, false,
                   true, true);
      }
      if (layered) {
        backBuffer_.Sync();
        GdiplusBitmap picture = CloneArea(backBuffer_.Bitmap(), RectF(0, 0, w, h));
        GdipGraphicsClear(graphics, 0);
        if (picture) DrawImageAlpha(graphics, picture.get(), RectF(0, 0, w, h), layerAlpha_);
      }
    } else {
      GdipGraphicsClear(graphics, ColourToArgb(themeColour_, layered ? layerAlpha_ : 255));
    }
  }
  if (backgroundPaintHook_) backgroundPaintHook_(hwnd_, graphics, width_, height_);
  if (cornerStyle_ != 1) {
    RectF inner = frame;
    OffsetRect(1, 1, -2, -2, inner);
    RectF innermost = inner;
    OffsetRect(1, 1, -2, -2, innermost);
    if (cornerStyle_ == 0) {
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
      GdiRegion region = FrameRegion(IsZoomed(hwnd_) ? 5 : 6, 5);
      // The system owns the region once it is set.
      if (SetWindowRgn(hwnd_, region.get(), TRUE)) region.release();
    } else if (captionFlags_ & kCaptionShadow) {
      DrawShadow(graphics, frame);
    }
  }
  backBuffer_.Sync();
  BitBlt(background_.Dc(), 0, 0, width_, height_, backBuffer_.Dc(), 0, 0, SRCCOPY);
  GdiFlush();
  if (cornerStyle_ != 1) {
    GdiRegion clip = FrameRegion(7, 3);
    controlClip_ = RegionFromHrgn(clip.get());
    if (controlClip_) SetClipRegion(graphics, controlClip_.get());
  } else {
    controlClip_.reset();
  }
  paintQueue_.Init(hwnd_, this);
  LayoutCaption();
  ComposeAll(!noNotify);
  ResetClip(graphics);
  // Everything is composed: what was put off meanwhile is covered.
  deferredAreas_.clear();
  EndBusy();
  if (blurBehind_ && layered) EnableBlur(RECT{6, 6, width_ - 5, height_ - 5}, 6);
  if (transition == 0) {
    Present();
  } else if (transition == 1) {
    StartFadeIn();
  }
  return 1;
}

bool Ex_Window::EnableBlur(const RECT& rect, int corner) {
  if (OsMajorVersion() != 6 || cornerStyle_ == 1 || layerAlpha_ == -1) return false;
  HMODULE dwm = GetModuleHandleW(L"dwmapi.dll");
  // Loaded on first use and kept: Windows before Vista have no dwmapi.dll.
  if (!dwm) dwm = LoadLibraryW(L"dwmapi.dll");
  if (!dwm) return false;
  using IsCompositionEnabled = HRESULT(WINAPI*)(BOOL*);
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
  if (!isEnabled || !enableBlur || isEnabled(&composition) != S_OK || !composition) return false;
  constexpr DWORD kEnable = 0x1, kBlurRegion = 0x2;
  GdiRegion region(
      CreateRoundRectRgn(rect.left, rect.top, rect.right, rect.bottom, corner, corner));
  const BlurBehind blur{kEnable | kBlurRegion, TRUE, region.get(), FALSE};
  enableBlur(hwnd_, &blur);
  return true;
}

void Ex_Window::SetShadowColour(COLORREF colour) {
  shadowColour_ = colour;
}

void Ex_Window::EndBusy() {
  if (busy_ > 0) --busy_;
  if (busy_ > 0 || !hwnd_ || deferredAreas_.empty()) return;
  std::vector<RectF> areas;
  areas.swap(deferredAreas_);
  const bool layered = IsLayered();
  for (const RectF& area : areas) ComposeArea(area, !layered);
  if (layered) Present();
}

void Ex_Window::ComposeArea(const RectF& rect, bool present) {
  if (!hwnd_ || !backBuffer_.Valid()) return;
  if (IsBusy()) {
    deferredAreas_.push_back(rect);
    return;
  }
  // A class that repaints while it is composed asks for its area again:
  // that waits for the composition under way, whose clip it would undo.
  if (composing_) {
    nestedAreas_.push_back(rect);
    return;
  }
  composing_ = true;
  ComposeOnce(rect, present);
  while (!nestedAreas_.empty() && hwnd_) {
    const RectF nested = nestedAreas_.front();
    nestedAreas_.erase(nestedAreas_.begin());
    ComposeOnce(nested, present);
  }
  nestedAreas_.clear();
  composing_ = false;
}

void Ex_Window::ComposeOnce(const RectF& rect, bool present) {
  if (!hwnd_ || !backBuffer_.Valid()) return;
  // Only what lies inside the window is composed, in whole pixels.
  const RECT pixels = PixelsInside(rect, width_, height_);
  if (pixels.right <= pixels.left || pixels.bottom <= pixels.top) return;
  const RectF area = ToRectF(pixels);
  GpGraphics* graphics = backBuffer_.Graphics();
  if (controlClip_)
    SetClipRegion(graphics, controlClip_.get());
  else
    ResetClip(graphics);
  SetClipRect(graphics, area, CombineModeIntersect);
  backBuffer_.Sync();
  BitBlt(backBuffer_.Dc(), pixels.left, pixels.top, pixels.right - pixels.left,
         pixels.bottom - pixels.top, background_.Dc(), pixels.left, pixels.top, SRCCOPY);
  GdiFlush();
  ComposeControls(firstControl_, area);
  ResetClip(graphics);
  if (present) Present(area);
}

void Ex_Window::ComposeAll(bool notify) {
  const RectF whole(0, 0, static_cast<REAL>(width_), static_cast<REAL>(height_));
  if (notify) {
    // A control may go away while it repaints for the new skin.
    for (const HeldControl& held : HoldSiblings(firstControl_))
      if (Ex_Control* control = Alive(held)) DispatchToControl(control, kMsgSkinChanged, 0, 0);
  }
  composing_ = true;
  ComposeControls(firstControl_, whole);
  composing_ = false;
  // Whatever asked meanwhile is drawn already.
  nestedAreas_.clear();
}

std::vector<Ex_Window::HeldControl> Ex_Window::HoldSiblings(Ex_Control* first) const {
  std::vector<HeldControl> held;
  for (Ex_Control* control = first; control; control = control->next_)
    held.push_back(Hold(control));
  return held;
}

// Classes answer messages while they are composed, so each control is
// looked at again before it is drawn.
void Ex_Window::ComposeControls(Ex_Control* first, const RectF& area) {
  for (const HeldControl& held : HoldSiblings(first)) {
    Ex_Control* control = Alive(held);
    if (control && control->visible_ && Intersects(control->bounds_, area))
      ComposeControl(control, area);
  }
}

void Ex_Window::ComposeControl(Ex_Control* control, const RectF& area) {
  GpGraphics* graphics = backBuffer_.Graphics();
  const HeldControl held = Hold(control);
  if (control->disabled_) {
    int alpha = control->opacity_;
    if (DispatchToControl(control, kMsgDisabledOpacity, 0, 1) == -1) alpha = alpha / 2;
    if (!Alive(held)) return;
    if (GpBitmap* bitmap = control->bitmap_.get())
      DrawImageAlpha(graphics, bitmap, BitmapPlace(control->bounds_, bitmap), alpha);
  } else if (!control->TransitionRunning()) {
    if (GpBitmap* bitmap = control->bitmap_.get())
      DrawImageAlpha(graphics, bitmap, BitmapPlace(control->bounds_, bitmap), control->opacity_);
  } else {
    ComposeTransition(control, area);
  }
  if (!Alive(held) || !control->firstChild_) return;
  GpRegion* saved = nullptr;
  GdipCreateRegion(&saved);
  GdiplusRegion savedClip(saved);
  if (saved) GdipGetClip(graphics, saved);
  SetClipRect(graphics, control->bounds_, CombineModeIntersect);
  ComposeControls(control->firstChild_, area);
  if (saved) SetClipRegion(graphics, saved);
}

// The record a class receives with 10248 to compose its own transition frame.
struct TransitionComposition {
  HDC backBufferDc;
  GpGraphics* backBufferGraphics;
  HDC scratchDc;
  GpGraphics* scratchGraphics;
  GpBitmap* bitmap;
  GpBitmap* snapshot;
  RectF bounds;
  float areaX, areaY;
};

void Ex_Window::ComposeTransition(Ex_Control* control, const RectF& area) {
  DibSurface& scratch = ScratchSurface();
  GpGraphics* graphics = backBuffer_.Graphics();
  TransitionComposition record{backBuffer_.Dc(),
                               graphics,
                               scratch.Dc(),
                               scratch.Graphics(),
                               control->bitmap_.get(),
                               control->snapshot_.get(),
                               BitmapPlace(control->bounds_, control->bitmap_.get()),
                               area.X,
                               area.Y};
  const HeldControl held = Hold(control);
  if (DispatchToControl(control, kMsgComposeTransition, 0, reinterpret_cast<LPARAM>(&record)) >=
          1 ||
      !Alive(held))
    return;
  const RectF b = record.bounds;
  const int frames = std::max(control->frames_, 1);
  const int step = control->step_;
  GpBitmap* bitmap = control->bitmap_.get();
  GpBitmap* snapshot = control->snapshot_.get();
  if (control->effect_ == kCrossFade) {
    if (!scratch.Valid()) return;
    // The control's part of the area inside the window, in whole pixels.
    RECT pixels = PixelsInside(Intersection(area, b), std::min(width_, scratch.Width()),
                               std::min(height_, scratch.Height()));
    const int pw = pixels.right - pixels.left, ph = pixels.bottom - pixels.top;
    if (pw <= 0 || ph <= 0) return;
    backBuffer_.Sync();
    BitBlt(scratch.Dc(), pixels.left, pixels.top, pw, ph, backBuffer_.Dc(), pixels.left, pixels.top,
           SRCCOPY);
    GdiFlush();
    if (snapshot) DrawImageAlpha(graphics, snapshot, b, control->opacity_);
    if (bitmap) {
      GpGraphics* scratchGraphics = scratch.Graphics();
      SetClipRect(scratchGraphics, MakeRect(pixels.left, pixels.top, pw, ph));
      DrawImageAlpha(scratchGraphics, bitmap, b, control->opacity_);
      ResetClip(scratchGraphics);
    }
    backBuffer_.Sync();
    scratch.Sync();
    BLENDFUNCTION blend{AC_SRC_OVER, 0,
                        static_cast<BYTE>(std::clamp(control->opacity_ * step / frames, 0, 255)),
                        0};
    GdiAlphaBlend(backBuffer_.Dc(), pixels.left, pixels.top, pw, ph, scratch.Dc(), pixels.left,
                  pixels.top, pw, ph, blend);
    GdiFlush();
    return;
  }
  const bool vertical = control->effect_ == kSlideDown || control->effect_ == kSlideUp;
  const float progress = static_cast<float>(
      step * static_cast<int>((vertical ? b.Height : b.Width) / static_cast<float>(frames)));
  RectF old = b, fresh = b;
  switch (control->effect_) {
    case kSlideDown:
      old.Y += progress;
      fresh.Y += progress - b.Height;
      break;
    case kSlideUp:
      old.Y -= progress;
      fresh.Y += b.Height - progress;
      break;
    case kSlideRight:
      old.X += progress;
      fresh.X += progress - b.Width;
      break;
    default:  // slide left
      old.X -= progress;
      fresh.X += b.Width - progress;
      break;
  }
  GpRegion* saved = nullptr;
  GdipCreateRegion(&saved);
  GdiplusRegion savedClip(saved);
  if (saved) GdipGetClip(graphics, saved);
  // A sliding picture stays inside its control.
  SetClipRect(graphics, b, CombineModeIntersect);
  if (snapshot) DrawImageNatural(graphics, snapshot, old, false);
  if (bitmap) DrawImageNatural(graphics, bitmap, fresh, false);
  if (saved) SetClipRegion(graphics, saved);
}

void Ex_Window::Present(std::optional<RectF> rect) {
  if (!hwnd_ || !backBuffer_.Valid()) return;
  backBuffer_.Sync();
  if (IsLayered()) {
    UpdateLayered(backBuffer_.Dc());
    return;
  }
  const RECT pixels = rect ? PixelsInside(*rect, width_, height_) : RECT{0, 0, width_, height_};
  if (pixels.right <= pixels.left || pixels.bottom <= pixels.top) return;
  BitBlt(windowDc_.get(), pixels.left, pixels.top, pixels.right - pixels.left,
         pixels.bottom - pixels.top, backBuffer_.Dc(), pixels.left, pixels.top, SRCCOPY);
  GdiFlush();
}

void Ex_Window::UpdateLayered(HDC source) {
  SIZE size{width_, height_};
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(hwnd_, nullptr, nullptr, &size, source, &origin, 0, &blend, ULW_ALPHA);
}

void Ex_Window::QueueRedraw(const RectF& rect, int kind) {
  paintQueue_.Enqueue(rect, kind);
}

void Ex_Window::OnSize(HWND window, UINT sizeType, LPARAM) {
  if (sizeType == SIZE_MINIMIZED || window != hwnd_) return;
  RECT rect{};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width == width_ && height == height_) return;
  // The fade's surface has the old size: the window shows in full at once.
  EndFadeIn();
  width_ = width;
  height_ = height;
  if (resizeHook_) resizeHook_(window, width, height);
  CreateBuffers();
  SetSkin({}, themeColour_, 0, true);
}

void Ex_Window::OnDestroy(HWND window) {
  if (window == hwnd_) Detach();
}

void Ex_Window::Detach() {
  if (!hwnd_) return;
  HWND window = hwnd_;
  BeginBusy();
  KillTimer(window, reinterpret_cast<UINT_PTR>(this));
  // The tooltip subclasses the window: it goes before our procedure does.
  if (tooltip_) {
    SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tooltipRecord_));
    DestroyWindow(tooltip_);
    tooltip_ = nullptr;
  }
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == &FrameWindowProc)
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
  paintQueue_.Clear();
  while (firstControl_) {
    Ex_Control* control = firstControl_;
    control->Destroy();
    if (firstControl_ == control) control->Unlink();
  }
  // Destroyed with the other controls above; only the objects remain.
  captionButtons_.clear();
  iconPicture_.reset();
  titleLabel_.reset();
  controlClip_.reset();
  skinImage_.reset();
  if (pressed_ && GetCapture() == window) ReleaseCapture();
  pressedControl_ = focus_ = hover_ = keyboardFocus_ = nullptr;
  pressed_ = 0;
  firstControl_ = lastControl_ = nullptr;
  captionFlags_ = 0;
  backBuffer_.Release();
  background_.Release();
  fadeSurface_.Release();
  fading_ = false;
  windowDc_.Reset();
  mnemonics_.clear();
  RemovePropW(window, kWindowProperty);
  registry_.Clear();
  controlMessages_.Clear();
  redrawRequests_.Clear();
  deferredAreas_.clear();
  nestedAreas_.clear();
  composing_ = false;
  paintQueue_.Init(nullptr, nullptr);
  previousProc_ = nullptr;
  reference_ = nullptr;
  hwnd_ = nullptr;
  mouseTracking_ = 0;
  animating_ = closePending_ = closing_ = false;
  busy_ = 0;
}

bool Ex_Window::SaveBackBuffer(const std::wstring& path) const {
  if (!backBuffer_.Valid()) return false;
  backBuffer_.Sync();
  CLSID png{};
  CLSIDFromString(L"{557CF406-1A04-11D3-9A73-0000F81EF32E}", &png);
  return GdipSaveImageToFile(backBuffer_.Bitmap(), path.c_str(), &png, nullptr) == Ok;
}

void Ex_Window::SetDefaultCursor(HCURSOR cursor) {
  defaultCursor_ = cursor;
}
void Ex_Window::SetCloseAnimation(int effect) {
  closeAnimation_ = effect;
}
void Ex_Window::SetBackgroundPaintHook(BackgroundPaintHook hook) {
  backgroundPaintHook_ = std::move(hook);
}
void Ex_Window::SetMessageHook(MessageHook hook) {
  messageHook_ = std::move(hook);
}
void Ex_Window::SetResizeHook(ResizeHook hook) {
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
