// Interim program entry: shows the window title and the request address a
// search for the default keyword would send, until the main window exists.
#include <windows.h>

#include "app/search_rules.h"
#include "net/code_page.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const Text message = "应用名称：游戏\r\n" + BuildSearchUrl("游戏", false);
  const std::wstring title = ToWindowsWide("Zorvane V2016.12-1");
  MessageBoxW(nullptr, ToWindowsWide(message).c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
  return 0;
}
