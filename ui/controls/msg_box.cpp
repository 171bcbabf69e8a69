#include "ui/controls/msg_box.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>

#include "net/code_page.h"
#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/msg_box_button.h"
#include "ui/controls/popup_accessibility.h"
#include "ui/controls/popup_properties.h"
#include "ui/framework/embedded_images.h"
#include "ui/framework/framework.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/images.h"
#include "ui/framework/text_drawing.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

constexpr int kBoxWidth = 320;
constexpr int kBoxHeight = 150;
constexpr float kTextTop = 43;
const RectF kIconRect(30, 40, 40, 40);
constexpr int kButtonStep = 75;
constexpr int kButtonWidth = 70;
constexpr int kMsgBoxButtonHeight = 26;
constexpr int kPlainButtonHeight = 24;
constexpr int kButtonBarOffset = 35;
constexpr COLORREF kPlainTheme = 0xFF8800;
constexpr int kPlainLayerAlpha = 210;

struct ButtonSet {
  std::vector<Text> captions;  // button 1 first
  std::vector<int> results;
};

const ButtonSet& ButtonsOf(int kind) {
  static const ButtonSet sets[] = {
      {{"确认"}, {kMsgBoxConfirm}},
      {{"取消", "确认"}, {kMsgBoxCancel, kMsgBoxConfirm}},
      {{"忽略", "重试", "放弃"}, {kMsgBoxIgnore, kMsgBoxRetry, kMsgBoxAbort}},
      {{"取消", "否(&N)", "是(&Y)"}, {kMsgBoxCancel, kMsgBoxNo, kMsgBoxYes}},
      {{"否(&N)", "是(&Y)"}, {kMsgBoxNo, kMsgBoxYes}},
      {{"取消", "重试"}, {kMsgBoxCancel, kMsgBoxRetry}},
  };
  // An unknown kind shows the plain confirm button rather than reading
  // past the table.
  if (kind < 0 || kind >= static_cast<int>(std::size(sets))) return sets[0];
  return sets[kind];
}

// A box that is showing: the key its buttons' tags name, its window and the
// answer it will return. Buttons find their box through this table, never
// through an address written in their tag.
struct RunningBox {
  int id = 0;
  HWND window = nullptr;
  int result = kMsgBoxCancel;
};

std::vector<RunningBox*>& RunningBoxes() {
  static std::vector<RunningBox*> boxes;
  return boxes;
}

// Listed in the table for as long as the box runs.
class RunningBoxEntry {
 public:
  explicit RunningBoxEntry(RunningBox& box) : box_(box) {
    static int lastId = 0;
    box_.id = ++lastId;
    RunningBoxes().push_back(&box_);
  }
  ~RunningBoxEntry() { std::erase(RunningBoxes(), &box_); }
  RunningBoxEntry(const RunningBoxEntry&) = delete;
  RunningBoxEntry& operator=(const RunningBoxEntry&) = delete;

 private:
  RunningBox& box_;
};

std::vector<std::string_view> SplitTag(std::string_view tag) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t bar = tag.find('|');
    fields.push_back(tag.substr(0, bar));
    if (bar == std::string_view::npos) return fields;
    tag.remove_prefix(bar + 1);
  }
}

bool ParseInt(std::string_view field, int& value) {
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, value);
  return error == std::errc() && stop == end;
}

Text ButtonTag(int boxId, int result, int number) {
  return std::to_string(boxId) + "|" + std::to_string(result) + "|" + std::to_string(number);
}

int IconCell(int type) {
  switch (type) {
    case kMsgBoxWarning:
      return 40;
    case kMsgBoxQuestion:
      return 80;
    case kMsgBoxInformation:
      return 120;
    case kMsgBoxSuccess:
      return 160;
    default:
      return 0;  // the error picture, also for types outside the list
  }
}

// The panel behind the text and the buttons, in three stretched bands, and
// the icon, each time the box's skin is drawn.
void PaintPanel(HWND window, GpGraphics* graphics, int width, int height) {
  const auto w = static_cast<REAL>(width), h = static_cast<REAL>(height);
  GdiplusBitmap panel = LoadBitmapFromBytes(embedded_images::MessageBoxGlossPng(), false);
  if (panel) {
    DrawImagePart(graphics, panel.get(), RectF(7, 7, w - 14, 96), RectF(0, 0, 1, 96));
    // The 21 rows above row 97, upside down and stretched.
    DrawImagePart(graphics, panel.get(), RectF(7, 103, w - 14, h - 145), RectF(0, 97, 1, -21));
    DrawImagePart(graphics, panel.get(), RectF(7, h - 42, w - 14, 35), RectF(0, 129, 1, 31));
  }
  if (PopupFlags(window) != kMessageBoxFlag) return;
  const auto type =
      static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(window, kMessageBoxIconProperty)));
  if (type == kMsgBoxNoIcon) return;
  GdiplusBitmap icons = LoadBitmapFromBytes(embedded_images::MessageBoxIconsPng(), false);
  if (icons) DrawImagePart(graphics, icons.get(), kIconRect, MakeRect(IconCell(type), 0, 40, 40));
}

bool IsAnswerButton(int kind) {
  return kind == Ex_TextControl::kKind || kind == Ex_MsgBoxButton::kKind;
}

// After every click: an answer button stores its answer in the box it
// belongs to; any button closes the box.
void OnBoxClick(HWND window, Ex_Control* control, WPARAM, LPARAM, int kind) {
  if (!control || !IsAnswerButton(kind)) return;
  const Text tag = control->Tag();
  const std::vector<std::string_view> fields = SplitTag(tag);
  int id = 0, result = 0;
  if (fields.size() == 3 && ParseInt(fields[0], id) && ParseInt(fields[1], result)) {
    for (RunningBox* box : RunningBoxes())
      if (box->id == id && box->window == window) box->result = result;
  }
  PostMessageW(window, WM_CLOSE, 0, 0);
}

// Keeps plain answer buttons at the bottom right of a box that changes size.
void OnBoxResize(HWND window, int width, int height) {
  Ex_Window* box = Ex_Window::FromHandle(window);
  if (!box) return;
  for (Ex_Control* control = box->FirstControl(); control; control = control->NextSibling()) {
    if (control->Kind() != Ex_TextControl::kKind) continue;
    const Text tag = control->Tag();
    const std::vector<std::string_view> fields = SplitTag(tag);
    int number = 0;
    if (fields.size() != 3 || !ParseInt(fields[2], number)) continue;
    control->SetBounds(static_cast<float>(width - kButtonStep * number - 10),
                       static_cast<float>(height - kButtonBarOffset), std::nullopt, std::nullopt);
  }
}

AttachOptions LookOf(const MsgBoxOptions& options, HWND owner) {
  AttachOptions look;
  look.captionFlags = options.captionFlags;
  look.resizable = false;
  if (options.ownSkin) {
    look.skinImage = options.skinImage;
    if (options.themeColour != kNoThemeColour) look.themeColour = options.themeColour;
    look.layerAlpha = options.layerAlpha.value_or(kNotLayered);
    look.skinLayout = options.skinLayout;
    look.cornerStyle = options.cornerStyle;
    look.fadeSkinEdges = options.fadeSkinEdges;
    look.blurBehind =
        options.blurBehind.value_or(options.layerAlpha.has_value() && OsMajorVersion() > 5);
    look.nineGrid = options.nineGrid;
  } else if (Ex_Window* ownerWindow = Ex_Window::FromHandle(owner)) {
    // The owner's look; its skin image and theme colour come with the skin
    // source.
    look.layerAlpha = ownerWindow->LayerAlpha();
    look.skinLayout = ownerWindow->SkinLayout();
    look.cornerStyle = ownerWindow->CornerStyle() == kCornersImageOnly ? kCornersRounded
                                                                       : ownerWindow->CornerStyle();
    look.dragMove = true;
    look.fadeSkinEdges = true;
    look.blurBehind = ownerWindow->BlurBehind();
    look.nineGrid = ownerWindow->NineGrid();
    look.skinSource = owner;
  } else {
    look.themeColour = kPlainTheme;
    look.layerAlpha = kPlainLayerAlpha;
  }
  return look;
}

// The owner takes no input while its box is up, as under the system's own
// boxes: other loops that run meanwhile (timers, a long task handling its
// pending messages) would otherwise hand it keys and clicks. It is enabled
// again before the box goes, so that the activation returns to it; an owner
// that was disabled already stays so.
class DisabledOwner {
 public:
  DisabledOwner() = default;
  ~DisabledOwner() { Enable(); }
  DisabledOwner(const DisabledOwner&) = delete;
  DisabledOwner& operator=(const DisabledOwner&) = delete;

  void Disable(HWND owner) {
    if (owner_ || !owner || !IsWindow(owner) || !IsWindowEnabled(owner)) return;
    owner_ = owner;
    EnableWindow(owner_, FALSE);
  }
  void Enable() {
    if (owner_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
    owner_ = nullptr;
  }

 private:
  HWND owner_ = nullptr;
};

}  // namespace

int Ex_MsgBox(HWND owner, const Text& text, const MsgBoxOptions& options) {
  RunningBox running;
  const RunningBoxEntry entry(running);

  RECT base{};
  if (options.centreOnOwner && owner && IsWindow(owner)) {
    GetWindowRect(owner, &base);
  } else {
    const WorkArea area = GetWorkArea();
    base = RECT{area.left, area.top, area.left + area.width, area.top + area.height};
  }
  const double baseWidth = base.right - base.left, baseHeight = base.bottom - base.top;
  double boxWidth = kBoxWidth, boxHeight = kBoxHeight;
  double left = base.left + (baseWidth - boxWidth) / 2,
         top = base.top + (baseHeight - boxHeight) / 2;
  const bool hasIcon = options.icon != kMsgBoxNoIcon;
  RectF textRect(hasIcon ? 85.0f : 30.0f, kTextTop,
                 static_cast<REAL>(boxWidth - (hasIcon ? 120 : 60)),
                 static_cast<REAL>(boxHeight - 100));

  FrameWindowOptions frame;
  frame.parent = owner;
  frame.title = options.caption;
  frame.x = static_cast<int>(left);
  frame.y = static_cast<int>(top);
  frame.width = static_cast<int>(boxWidth);
  frame.height = static_cast<int>(boxHeight);
  const HWND hwnd = CreateFrameWindow(frame);
  if (!hwnd) return kMsgBoxCancel;
  running.window = hwnd;
  SetPropW(hwnd, kPopupFlagsProperty, reinterpret_cast<HANDLE>(kMessageBoxFlag));
  SetPropW(hwnd, kMessageBoxIconProperty,
           reinterpret_cast<HANDLE>(static_cast<INT_PTR>(options.icon)));

  // Declared before the box's window, whose message hook uses it.
  DisabledOwner disabledOwner;
  // Declared before the controls, so that it outlives them.
  Ex_Window window;
  window.SetBackgroundPaintHook(&PaintPanel);
  if (!window.Attach(hwnd, LookOf(options, owner))) {
    DestroyWindow(hwnd);
    return kMsgBoxCancel;
  }
  window.SetMessageHook([&disabledOwner](HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) disabledOwner.Enable();
    return PopupMessageHook(box, message, wParam, lParam);
  });
  window.SetResizeHook(&OnBoxResize);
  window.SetClickHook(&OnBoxClick);
  window.SetAccessibleRole(ROLE_SYSTEM_DIALOG);

  const double marginWidth = boxWidth - textRect.Width;
  const double marginHeight = boxHeight - textRect.Height;
  const std::wstring wide = ToWindowsWide(text, kCodePageGbk);
  RectF measured(0, 0, 0, 0);
  MeasureText(window.BackBuffer().Graphics(), wide, DefaultFont(), nullptr, RectF(0, 0, 0, 0),
              measured);
  // The box grows with its text, but never past the work area: a huge text
  // would ask for a window and bitmaps beyond what the display and GDI+ can
  // hold. A text too wide is wrapped at the widest line that fits and
  // measured again; one too tall is cut off at the bottom.
  const WorkArea screen = GetWorkArea();
  const double widest = std::max(screen.width - marginWidth - 10, 1.0);
  const double tallest = std::max(screen.height - marginHeight, 1.0);
  if (measured.Width > widest) {
    MeasureText(window.BackBuffer().Graphics(), wide, DefaultFont(), nullptr,
                RectF(0, 0, static_cast<REAL>(widest), 0), measured);
    measured.Width = static_cast<REAL>(std::min<double>(measured.Width, widest));
  }
  measured.Height = static_cast<REAL>(std::min<double>(measured.Height, tallest));
  if (measured.Width > textRect.Width) {
    boxWidth = measured.Width + marginWidth;
    left = base.left + (baseWidth - boxWidth) / 2;
    MoveWindow(hwnd, static_cast<int>(left), static_cast<int>(top), static_cast<int>(boxWidth),
               static_cast<int>(boxHeight), FALSE);
    textRect.Width = measured.Width + 10;
  }
  if (measured.Height > textRect.Height) {
    boxHeight = measured.Height + marginHeight;
    top = base.top + (baseHeight - boxHeight) / 2;
    MoveWindow(hwnd, static_cast<int>(left), static_cast<int>(top), static_cast<int>(boxWidth),
               static_cast<int>(boxHeight), FALSE);
    textRect.Height = measured.Height + 5;
  }
  if (measured.Height < 30) textRect.Y += 4;

  const ButtonSet& set = ButtonsOf(options.kind);
  const std::vector<Text>& captions =
      options.buttonCaptions ? *options.buttonCaptions : set.captions;
  // Every button needs an answer of the kind.
  const size_t count = std::min(captions.size(), set.results.size());
  const int width = static_cast<int>(boxWidth), height = static_cast<int>(boxHeight);
  std::vector<std::unique_ptr<Ex_TextControl>> buttons;
  for (size_t i = 1; i <= count; ++i) {
    std::unique_ptr<Ex_TextControl> button;
    if (options.msgBoxButtons)
      button = std::make_unique<Ex_MsgBoxButton>();
    else
      button = std::make_unique<Ex_Button>();
    TextControlOptions look;
    look.visible = false;
    const int number = static_cast<int>(i);
    button->Create(hwnd, width - kButtonStep * number - 8, height - kButtonBarOffset, kButtonWidth,
                   options.msgBoxButtons ? kMsgBoxButtonHeight : kPlainButtonHeight,
                   captions[i - 1], look);
    if (!options.msgBoxButtons) button->IconOffsetY(-1);
    button->Tag(ButtonTag(running.id, set.results[i - 1], number));
    button->Visible(1);
    buttons.push_back(std::move(button));
  }
  if (options.defaultButton >= 1 && options.defaultButton <= static_cast<int>(buttons.size()))
    window.SetFocusControl(buttons[static_cast<size_t>(options.defaultButton - 1)].get(), false);

  Ex_Label label;
  LabelOptions wrapped;
  wrapped.wordWrap = true;
  wrapped.alignment = StringAlignmentNear;
  label.Create(hwnd, static_cast<int>(textRect.X), static_cast<int>(textRect.Y),
               static_cast<int>(textRect.Width), static_cast<int>(textRect.Height), text, wrapped);

  if (options.onCreated) {
    MsgBoxCreatedRoutine routine = options.onCreated;
    routine(hwnd, width, height);
  }
  if (hasIcon && options.beep) MessageBeep(static_cast<UINT>(options.icon));
  if (options.closeAnimation) window.SetCloseAnimation(*options.closeAnimation);
  disabledOwner.Disable(owner);
  window.Show(options.showAnimation);
  if (Ex_Window::FromHandle(hwnd) == &window) {
    SetForegroundWindow(hwnd);
    MakeTopmost(hwnd);
    AnnouncePopupOpened(hwnd);
    RunModalLoop(hwnd);
  }
  disabledOwner.Enable();
  // The loop also ends on the program's quit, with the box still there.
  if (Ex_Window::FromHandle(hwnd) == &window) DestroyWindow(hwnd);
  return running.result;
}
