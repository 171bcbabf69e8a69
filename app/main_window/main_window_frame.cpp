/*
 * Makes the main window in two steps: a plain frame window with the fixed title and size, then the
 * framework's window object attached to its handle with the embedded skin, a white theme and a
 * drawn caption that has no icon and no maximize button.
 */
#include "app/main_window/main_window_frame.h"

#include "ui/framework/embedded_images.h"
#include "ui/framework/window.h"

namespace {

// Title, close, minimize and menu: no icon and no maximize button.
constexpr int kMainCaption = kCaptionTitle | kCaptionClose | kCaptionMinimize | kCaptionMenu;
constexpr COLORREF kMainThemeColour = RGB(255, 255, 255);
constexpr int kSkinStretched = 1;

}  // namespace

HWND CreateMainWindow(Ex_Window& window) {
  FrameWindowOptions frame;
  frame.title = kMainWindowTitle;
  frame.width = kMainWindowWidth;
  frame.height = kMainWindowHeight;
  const HWND handle = CreateFrameWindow(frame);
  // Without a handle there is no window to attach the object to.
  if (!handle) return nullptr;

  AttachOptions skin;
  skin.skinImage = embedded_images::MainWindowSkinJpeg();
  skin.themeColour = kMainThemeColour;
  skin.captionFlags = kMainCaption;
  skin.skinLayout = kSkinStretched;
  skin.resizable = false;
  window.Attach(handle, skin);
  return handle;
}
