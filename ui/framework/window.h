#pragma once
// The object behind every framework window: a frameless popup window whose
// skin (image or colour, border, corners, shadow, translucency) and
// top-level controls are composed into a back buffer and put on screen with
// BitBlt, or with UpdateLayeredWindow for a layered window. It routes the
// window's input to its controls and plays the show and close animations.
//
// window.cpp: attach, the control registry, caption, skin and buffers, and
// the hand-over to the compositor (compositor.h), which composes and shows;
// window_input.cpp: message routing, focus, mnemonics, tooltips;
// window_timers.cpp: the controls' timers, which wait while nothing can be
// seen; window_animation.cpp: show, fade-in, close animation and the nested
// message pumps.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/text_types.h"
#include "ui/framework/compositor.h"
#include "ui/framework/control.h"
#include "ui/framework/control_registry.h"
#include "ui/framework/dib_surface.h"
#include "ui/framework/gdi_handles.h"
#include "ui/framework/issued_records.h"

#include <commctrl.h>
#include <oleacc.h>

class Ex_CaptionButton;
class Ex_CaptionTitle;
class Ex_Picture;

enum CaptionFlag : int {
  kCaptionIcon = 1,
  kCaptionTitle = 2,
  kCaptionClose = 4,
  kCaptionMaximize = 8,
  kCaptionMinimize = 16,
  kCaptionMenu = 32,
  kCaptionSkin = 64,
  kCaptionFeedback = 128,
  kCaptionSettings = 256,
  kCaptionShadow = 512,
  kCaptionStandard = 1024,  // in Attach only: icon, title, close and the style's buttons
};

// The option values of Attach, SetSkin, Show and SetCloseAnimation; the
// operations take them as int, so the plain numbers work as well.
enum LayerAlphaValue : int { kNotLayered = -1 };  // 0–255: layered with that alpha
enum CornerStyleValue : int {
  kCornersSquare = 0,
  kCornersImageOnly = 1,  // the skin image alone: no border, no region
  kCornersRounded = 7,    // any other value is rounded too
};
enum SkinLayoutValue : int {
  kSkinLayoutNatural = 0,
  kSkinLayoutStretched = 1,
  kSkinLayoutCentred = 2
};
enum SkinTransitionValue : int {
  kSkinLeaveToCaller = -1,  // shown by whoever changed the skin
  kSkinShowNow = 0,
  kSkinFadeIn = 1,
};
enum ShowAnimationValue : int {
  kShowAtOnce = 0,
  kShowFadeIn = 1,
  kShowRevealFromLeft = 3,
  kShowRevealFromRight = 4,
  kShowRevealFromTop = 5,
  kShowRevealFromBottom = 6,  // any value not named here too
  kShowGrowFromCentre = 7,
};
enum CloseAnimationValue : int {
  kCloseAtOnce = 0,
  kCloseFadeOut = 1,
  kCloseSwellAndShrink = 2,
  kCloseWipeToRight = 3,   // the band left stays at the right edge
  kCloseWipeToLeft = 4,    // at the left edge
  kCloseWipeToBottom = 5,  // at the bottom edge
  kCloseWipeToTop = 6,     // at the top edge; any value not named here too
  kCloseShrinkToCentre = 7,
};
// The theme colour that stands for none given (Attach, SetSkin, a message
// box): the skin image's average colour, or the colour the window has, stays.
inline constexpr COLORREF kNoThemeColour = static_cast<COLORREF>(-1);

using BackgroundPaintHook = std::function<void(HWND, Gdiplus::GpGraphics*, int, int)>;
// Sees every message first; a result other than −1 ends its processing.
using MessageHook = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
using ResizeHook = std::function<void(HWND, int, int)>;
// Window, control (may be null), wParam, lParam, the control's kind.
using ControlHook = std::function<void(HWND, Ex_Control*, WPARAM, LPARAM, int)>;

// What Attach takes besides the window; every field has its default.
struct AttachOptions {
  std::span<const std::uint8_t> skinImage;  // empty: none
  // Not given or kNoThemeColour: the skin image's average colour.
  std::optional<COLORREF> themeColour;
  std::optional<int> captionFlags;      // not given: kCaptionStandard
  int layerAlpha = kNotLayered;         // or 0–255
  int skinLayout = kSkinLayoutNatural;  // SkinLayoutValue
  int cornerStyle = kCornersRounded;    // CornerStyleValue
  std::optional<bool> resizable;        // not given: the style's WS_THICKFRAME
  bool dragMove = true;
  bool fadeSkinEdges = true;
  std::optional<bool> blurBehind;
  RECT nineGrid{};  // left, top, right, bottom; empty: no nine-grid
  HWND skinSource = nullptr;
};

struct FrameWindowOptions {
  HWND parent = nullptr;
  Text title;
  std::optional<int> x, y;  // not given: centred in the work area
  std::optional<int> width, height;
  std::optional<Text> className;
  std::optional<DWORD> style;
  DWORD extendedStyle = 0;
  bool show = false;
};

struct WorkArea {
  int left = 0, top = 0, width = 0, height = 0;
};

// A hidden (unless asked) popup window of the framework class; null on failure.
HWND CreateFrameWindow(const FrameWindowOptions& options = {});
WorkArea GetWorkArea();

class Ex_Window {
 public:
  Ex_Window();
  // Detaches from a window that is still attached.
  ~Ex_Window();
  Ex_Window(const Ex_Window&) = delete;
  Ex_Window& operator=(const Ex_Window&) = delete;

  // The object attached to `window`, or null.
  static Ex_Window* FromHandle(HWND window);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Has `rect` recomposed: at the end of the frame, or at once for
  // kRedrawNow (RedrawKind).
  void QueueRedraw(const RectF& rect, int kind);
  // Points the tooltip at `control` with `text` (not given: the control's own).
  void PointTooltip(Ex_Control* control, std::optional<Text> text = std::nullopt);
  static void CALLBACK FadeInTick(HWND window, UINT message, UINT_PTR identifier, DWORD time);
  int OnSysChar(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam);
  void OnDestroy(HWND window);
  void OnSize(HWND window, UINT sizeType, LPARAM lParam);
  int SetMnemonic(Ex_Control* control, int code);
  void RouteMouse(UINT message, WPARAM wParam, LPARAM lParam);
  // The control a wheel turn at `lParam` (screen coordinates) is for.
  Ex_Control* WheelTarget(LPARAM lParam) const;
  bool ResizeBorderFilter(UINT message, LPARAM lParam);
  bool Attach(HWND window, const AttachOptions& options = {});
  int DragMove(std::optional<int> value = std::nullopt);
  int CornerStyle(std::optional<int> value = std::nullopt);
  // transition: a SkinTransitionValue.
  int SetSkin(std::span<const std::uint8_t> image = {},
              std::optional<COLORREF> themeColour = std::nullopt,
              int transition = kSkinLeaveToCaller, bool noNotify = false);
  // Places the caption buttons right to left from the top-right corner and
  // the title between the icon and the buttons.
  void LayoutCaption();
  void SetShadowColour(COLORREF colour);
  void SetFocusControl(Ex_Control* control, bool fromKeyboard);
  // What a click on `control` does: the class's reaction, then the click hook
  // with `wParam` and `lParam`. Nothing for a control that is hidden (itself
  // or a parent) or disabled, and then false. The keyboard, the mnemonics
  // and assistive technology all click through here.
  bool ClickControl(Ex_Control* control, WPARAM wParam = 0, LPARAM lParam = 0);
  // False while the window takes no input: it is disabled, held by its menu
  // (IsInputHeld), or a modal loop (RunModalLoop) of its thread runs for
  // another window.
  bool TakesInput() const;
  // No control has the focus afterwards; nothing is told (the caller tells
  // the control that had it, when it must know).
  void ClearFocus();
  // Puts the back buffer (or `rect` of it) on screen at once.
  void Present(std::optional<RectF> rect = std::nullopt);
  // animation: a ShowAnimationValue.
  BOOL Show(int animation, int duration = 200);
  // effect: a CloseAnimationValue, played when the window is closed.
  void SetCloseAnimation(int effect);
  void SetDefaultCursor(HCURSOR cursor);
  void SetBackgroundPaintHook(BackgroundPaintHook hook);
  void SetMessageHook(MessageHook hook);
  void SetResizeHook(ResizeHook hook);
  void SetMouseDownHook(ControlHook hook);
  void SetMouseUpHook(ControlHook hook);
  void SetClickHook(ControlHook hook);
  void SetDoubleClickHook(ControlHook hook);
  void SetRightDownHook(ControlHook hook);
  void SetRightUpHook(ControlHook hook);
  void SetMouseLeaveHook(ControlHook hook);
  void SetMouseEnterHook(ControlHook hook);
  void SetFocusGainedHook(ControlHook hook);
  void SetFocusLostHook(ControlHook hook);

  // Accessibility (window_accessibility.cpp). The objects of the client
  // area and of the controls, for WM_GETOBJECT; 0 when the request is for
  // an object the window does not make.
  LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
  // Have the default action of `control` (item 0) or of one of its items, or
  // a selection (SELFLAG_* `flags`) of the control or its item, done from the
  // window's queue, where it is dropped when the control went or can no
  // longer be acted on; false when it could not be queued.
  bool QueueAccessibleAction(Ex_Control* control, int item);
  bool QueueAccessibleSelection(Ex_Control* control, int item, long flags);
  // What the window is to assistive technology: ROLE_SYSTEM_CLIENT (the
  // default), ROLE_SYSTEM_DIALOG, ROLE_SYSTEM_MENUPOPUP.
  long AccessibleRole() const { return accessibleRole_; }
  void SetAccessibleRole(long role) { accessibleRole_ = role; }

  // State for controls, the next layers and tests.
  HWND Handle() const { return hwnd_; }
  bool IsBusy() const { return compositor_.IsBusy(); }
  bool IsLayered() const { return layerAlpha_ != kNotLayered; }
  bool IsLiveControl(const Ex_Control* control) const;
  // The serial of the live control at `control` (0 for none): a caller that
  // runs code which may destroy a control checks IsSameControl afterwards,
  // since a new control may have been made at the same address.
  std::uint64_t ControlSerial(const Ex_Control* control) const;
  bool IsSameControl(const Ex_Control* control, std::uint64_t serial) const;
  Ex_Control* Focus() const { return focus_; }
  Ex_Control* Hover() const { return hover_; }
  Ex_Control* PressedControl() const { return pressedControl_; }
  bool Pressed() const { return pressed_ != 0; }
  Ex_Control* KeyboardFocus() const { return keyboardFocus_; }
  // A control that has drawn the keyboard-focus marker may take it down.
  void ClearKeyboardFocus() { keyboardFocus_ = nullptr; }
  Ex_Control* FirstControl() const { return firstControl_; }
  Ex_Control* LastControl() const { return lastControl_; }
  int CaptionFlags() const { return captionFlags_; }
  // The look Attach was given, for windows that copy it.
  int LayerAlpha() const { return layerAlpha_; }
  int SkinLayout() const { return skinLayout_; }
  bool BlurBehind() const { return blurBehind_ != 0; }
  RECT NineGrid() const { return nineGrid_; }
  // The caption objects; null (or none) when the caption flags leave them out.
  Ex_CaptionTitle* Title() const { return titleLabel_.get(); }
  Ex_Picture* IconPicture() const { return iconPicture_.get(); }
  const std::vector<std::unique_ptr<Ex_CaptionButton>>& CaptionButtons() const {
    return captionButtons_;
  }
  Gdiplus::GpBitmap* SkinImage() const { return skinImage_.get(); }
  COLORREF ThemeColour() const { return themeColour_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const DibSurface& BackBuffer() const { return compositor_.BackBuffer(); }
  HWND TooltipWindow() const { return tooltip_; }
  // The owner of the window's paint protocol: buffers, window DC, busy
  // count, waiting areas, transition clock (and what they did, counted).
  Compositor& Painter() { return compositor_; }
  const Compositor& Painter() const { return compositor_; }
  // Recomposes `rect` from the skin and the controls' bitmaps at once; it
  // is shown at the end of the frame. While the window is busy the area is
  // kept and recomposed when busy ends.
  void ComposeArea(const RectF& rect);
  // Saves the back buffer as a PNG file (for looking at it).
  bool SaveBackBuffer(const std::wstring& path) const;

 private:
  friend class Ex_Control;

  struct ControlMessageRecord {
    const Ex_Control* control;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  struct Mnemonic {
    Ex_Control* control;
    int code;
  };
  struct ControlTimer {
    Ex_Control* control;
    UINT milliseconds;
    bool armed;
  };

  static LRESULT CALLBACK FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);
  void Detach();
  // Creates the icon, the title and the caption buttons the flags ask for.
  void CreateCaption();
  void BeginBusy() { compositor_.BeginBusy(); }
  void EndBusy() { compositor_.EndBusy(); }
  bool CreateBuffers();
  GdiRegion FrameRegion(int inset, int corner) const;
  void DrawShadow(Gdiplus::GpGraphics* graphics, const RectF& frame);
  bool EnableBlur(const RECT& rect, int corner);
  void ComposeAll(bool notify);
  // Control timers run only while their control and the window can be seen.
  bool CanBeSeen() const;
  bool ShowsOnScreen(const Ex_Control* control) const;
  void StartControlTimer(Ex_Control* control, UINT milliseconds);
  void StopControlTimer(const Ex_Control* control);
  // Arms the timers of the controls that can be seen and stops the others.
  void RefreshTimers();
  // The window was shown, hidden, minimized or restored.
  void OnVisibilityChanged();
  void RegisterControl(Ex_Control* control);
  void UnregisterControl(Ex_Control* control);
  // Forgets every window reference to a control that is going away.
  void ForgetControl(Ex_Control* control);
  // Tickets for the records that travel in posted and sent messages.
  LPARAM IssueControlMessage(const Ex_Control* control, UINT message, WPARAM wParam, LPARAM lParam);
  void DiscardControlMessage(LPARAM ticket);
  LRESULT OnControlMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnBoundsChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
  void OnActivate(WPARAM wParam, LPARAM lParam);
  void OnMouseLeave(WPARAM wParam, LPARAM lParam);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  LRESULT OnClose(WPARAM wParam, LPARAM lParam);
  bool QueueAccessibleRequest(UINT message, Ex_Control* control, int item, long flags);
  // The record of a queued request, while its control can still be acted on.
  std::optional<ControlMessageRecord> TakeAccessibleRequest(UINT message, WPARAM wParam,
                                                            LPARAM lParam);
  LRESULT OnAccessibleAction(WPARAM wParam, LPARAM lParam);
  LRESULT OnAccessibleSelection(WPARAM wParam, LPARAM lParam);
  // The live control created with `serial`, or null.
  Ex_Control* ControlBySerial(std::uint64_t serial) const;
  // A control kept across code that may destroy it (a class's reaction, a
  // hook, a nested message loop): Alive is null once it went, even when a
  // new control was made at its address.
  struct HeldControl {
    Ex_Control* control = nullptr;
    std::uint64_t serial = 0;
  };
  HeldControl Hold(Ex_Control* control) const { return {control, registry_.SerialOf(control)}; }
  Ex_Control* Alive(const HeldControl& held) const {
    return registry_.IsSame(held.control, held.serial) ? held.control : nullptr;
  }
  // `first` and its following siblings, in list order.
  std::vector<HeldControl> HoldSiblings(Ex_Control* first) const;
  // False when the window's attachment ended meanwhile.
  bool AnnounceEntered(Ex_Control* entered, Ex_Control* previous, WPARAM wParam);
  void ToggleMaximize();
  void StartMoving();
  void CallHook(const ControlHook& hook, Ex_Control* control, WPARAM wParam, LPARAM lParam);
  Ex_Control* NextTabStop();
  // A fade-in keeps the window busy once until its last tick.
  void StartFadeIn();
  void EndFadeIn();
  void PlayShowAnimation(int animation, int duration);
  void PlayCloseAnimation();
  // Handles the thread's pending messages; false when the window went away
  // meanwhile (or the program is quitting), so an animation must stop.
  bool PumpAndCheck();
  void BlurFollowingWipe(int effect, int offset);

  HWND hwnd_ = nullptr;
  Ex_Window* reference_ = nullptr;
  WNDPROC previousProc_ = nullptr;
  Ex_Control* focus_ = nullptr;
  Ex_Control* hover_ = nullptr;
  Ex_Control* pressedControl_ = nullptr;
  int pressed_ = 0;
  HWND skinSource_ = nullptr;
  GdiplusBitmap skinImage_;
  COLORREF themeColour_;
  Ex_Control* firstControl_ = nullptr;
  Ex_Control* lastControl_ = nullptr;
  int captionFlags_ = 0;
  HWND tooltip_ = nullptr;
  int cornerStyle_ = kCornersRounded;
  int layerAlpha_ = kNotLayered;
  int skinLayout_ = kSkinLayoutNatural;
  COLORREF shadowColour_ = 0;
  int resizable_ = 0;
  int dragMove_ = 1;
  int fadeSkinEdges_ = 1;
  int closeAnimation_ = 0;
  int width_ = 0;
  int height_ = 0;
  Ex_Control* keyboardFocus_ = nullptr;
  int blurBehind_ = 0;
  HCURSOR defaultCursor_ = nullptr;
  RECT nineGrid_{};
  DibSurface fadeSurface_;
  int fadeAlpha_ = 0;
  bool fading_ = false;
  int mouseTracking_ = 0;
  std::vector<Mnemonic> mnemonics_;
  std::vector<ControlTimer> timers_;
  std::vector<std::unique_ptr<Ex_CaptionButton>> captionButtons_;
  std::unique_ptr<Ex_Picture> iconPicture_;
  std::unique_ptr<Ex_CaptionTitle> titleLabel_;
  // Not the first member: its address is its clock's timer identifier.
  Compositor compositor_{*this};
  TTTOOLINFOW tooltipRecord_{};
  std::wstring tooltipText_;
  BackgroundPaintHook backgroundPaintHook_;
  MessageHook messageHook_;
  ResizeHook resizeHook_;
  ControlHook mouseDownHook_, mouseUpHook_, clickHook_, doubleClickHook_, rightDownHook_,
      rightUpHook_, mouseLeaveHook_, mouseEnterHook_, focusGainedHook_, focusLostHook_;

  // Live controls and the records handed out in messages.
  ControlRegistry registry_;
  IssuedRecords<ControlMessageRecord> controlMessages_;
  // Animations pump messages: a close arriving then waits for their end.
  bool animating_ = false;
  bool closePending_ = false;
  bool closing_ = false;
  long accessibleRole_ = ROLE_SYSTEM_CLIENT;
};

// Topmost control at (x, y), trying `first` and its previous siblings (and
// their children); null when none is visible, enabled and under the point.
Ex_Control* HitTest(Ex_Control* first, float x, float y);
// The message loop of a modal framework window: runs while it exists; keyboard
// and mouse messages for other windows are dropped, and they refuse
// assistive technology's actions meanwhile (Ex_Window::TakesInput).
void RunModalLoop(HWND window);
bool MakeTopmost(HWND window);
