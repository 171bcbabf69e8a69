#pragma once
// The framework's modal message box: a small framework window with a title,
// an optional icon, a word-wrapped text and one to three answer buttons,
// which returns the number of the chosen answer. It is modal through a loop
// of its own that drops other windows' input, and its owner is disabled
// while it is up, so that other loops running meanwhile cannot reach it.
// Over a framework owner it takes the owner's skin.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "net/text_types.h"
#include "ui/framework/window.h"

// The answers. A box closed without a button (Escape, its close button, its
// owner going away) answers kMsgBoxCancel.
enum MsgBoxResult : int {
  kMsgBoxConfirm = 0,
  kMsgBoxCancel = 1,
  kMsgBoxAbort = 2,
  kMsgBoxRetry = 3,
  kMsgBoxIgnore = 4,
  kMsgBoxYes = 5,
  kMsgBoxNo = 6,
};

// Button sets; the answers of a set are listed from the rightmost button.
enum MsgBoxKind : int {
  kMsgBoxOk = 0,                // 确认
  kMsgBoxOkCancel = 1,          // 取消, 确认
  kMsgBoxAbortRetryIgnore = 2,  // 忽略, 重试, 放弃
  kMsgBoxYesNoCancel = 3,       // 取消, 否, 是
  kMsgBoxYesNo = 4,             // 否, 是
  kMsgBoxRetryCancel = 5,       // 取消, 重试
};

// The icon flags of MessageBox, and a fifth picture.
enum MsgBoxIcon : int {
  kMsgBoxNoIcon = 0,
  kMsgBoxError = MB_ICONHAND,
  kMsgBoxQuestion = MB_ICONQUESTION,
  kMsgBoxWarning = MB_ICONEXCLAMATION,
  kMsgBoxInformation = MB_ICONASTERISK,
  kMsgBoxSuccess = 128,
};

// Runs with the box window and its size once its controls exist.
using MsgBoxCreatedRoutine = std::function<void(HWND box, int width, int height)>;

// Everything but owner and text; every field has its default.
struct MsgBoxOptions {
  int kind = kMsgBoxOk;
  Text caption = "提示：";
  int icon = kMsgBoxNoIcon;
  MsgBoxCreatedRoutine onCreated;
  bool beep = true;            // with an icon, MessageBeep of its type
  bool centreOnOwner = false;  // else centred in the work area
  int captionFlags = kCaptionTitle | kCaptionClose;
  // Button 1 (the rightmost) first; the answers stay those of the kind.
  std::optional<std::vector<Text>> buttonCaptions;
  int defaultButton = 1;  // the button that has the focus
  // With ownSkin the box is skinned from the fields below, as Attach would
  // be; otherwise it copies a framework owner's look, or is plain orange.
  bool ownSkin = false;
  std::span<const std::uint8_t> skinImage;
  std::optional<COLORREF> themeColour;  // not given, kNoThemeColour: the image's average
  std::optional<int> layerAlpha;        // not given: not layered
  int skinLayout = kSkinLayoutNatural;
  int cornerStyle = kCornersSquare;
  bool fadeSkinEdges = true;
  std::optional<bool> blurBehind;  // not given: with a layer alpha on Vista/7
  RECT nineGrid{};
  int showAnimation = 0;
  std::optional<int> closeAnimation;
  bool msgBoxButtons = false;  // Ex_MsgBoxButton faces instead of Ex_Button
};

// Shows the box and returns the chosen answer when it has closed; 1 when no
// window could be made.
int Ex_MsgBox(HWND owner, const Text& text, const MsgBoxOptions& options = {});
