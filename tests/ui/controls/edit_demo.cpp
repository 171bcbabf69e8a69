// A framework window with the keyword box (single-line, "游戏") and a
// multi-line box, for typing into with real keyboard input.
//
//   ui_edit_demo.exe [--state-file FILE]
//
// Escape closes the window. With --state-file, FILE is rewritten whenever
// the window is activated or deactivated and whenever the keyword box's text
// changes: a first line "active" or "inactive", then the box's text in
// UTF-8. A script driving the window waits on it.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "net/text_encoding.h"
#include "ui/controls/edit.h"
#include "ui/framework/embedded_images.h"
#include "ui/framework/framework.h"
#include "ui/framework/window.h"

namespace {

std::wstring StateFileOption() {
  std::wstring path;
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i + 1 < count; ++i)
    if (std::wstring(arguments[i]) == L"--state-file") path = arguments[i + 1];
  LocalFree(arguments);
  return path;
}

// Written to a side file and moved over the old one, so a reader never sees
// half a state.
void WriteState(const std::wstring& path, bool active, const Text& text) {
  if (path.empty()) return;
  const std::string state = std::string(active ? "active" : "inactive") + "\n" + TextToUtf8(text);
  const std::wstring side = path + L".new";
  HANDLE file = CreateFileW(side.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, state.data(), static_cast<DWORD>(state.size()), &written, nullptr);
  CloseHandle(file);
  MoveFileExW(side.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring stateFile = StateFileOption();
  StartFramework();
  HWND hwnd = CreateFrameWindow({.title = "Zorvane edit box", .width = 640, .height = 500});
  if (!hwnd) return 1;
  Ex_Window window;
  AttachOptions attach;
  attach.skinImage = embedded_images::MainWindowSkinJpeg();
  attach.themeColour = RGB(255, 255, 255);
  attach.captionFlags = kCaptionTitle | kCaptionClose;
  attach.skinLayout = 1;
  attach.resizable = false;
  if (!window.Attach(hwnd, attach)) return 2;

  bool active = false;
  Ex_Edit keyword, notes;
  keyword.Create(hwnd, 80, 45, 330, 20, "游戏");
  keyword.SetChangeHandler(
      [&](Ex_Control*, Ex_Edit* edit) { WriteState(stateFile, active, edit->Text()); });
  EditOptions multiLine;
  multiLine.multiLine = true;
  notes.Create(hwnd, 80, 90, 330, 200, "第一行\r\nthe second line\r\n\r\n第四行 four", multiLine);
  window.SetFocusControl(&keyword, true);
  keyword.Text(keyword.Text(), true);

  window.SetMessageHook([&](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) PostMessageW(hwnd, WM_CLOSE, 0, 0);
    if (message == WM_ACTIVATE) {
      active = LOWORD(wParam) != WA_INACTIVE;
      WriteState(stateFile, active, keyword.Text());
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return -1;
  });
  window.Show(0);

  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
