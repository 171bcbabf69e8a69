// Asks a top-level window of the framework's class to close as the taskbar's
// "Close window" does: WM_SYSCOMMAND with SC_CLOSE, posted. The way to
// close a window whose modal box holds the mouse and the keyboard.
//
//   close_window.exe TITLE      exit code 0 once posted, 1 without such a window
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const HWND window = FindWindowW(L"Re_DovizaRO", argv[1]);
  if (!window) return 1;
  return PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
}
