// Searches in a running program only through its accessible objects, as a
// screen reader or an automation tool in another process would: the
// keyword box's value is set, "开始搜索"'s default action is done, and the
// first row of the result list is read once it is there.
//
//   accessible_search.exe TITLE KEYWORD
//     prints the first result row's name and description as UTF-8 and exits
//     with 0; 1 without such a window, 2 when a step failed, 3 when no row
//     came within 30 s.
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/ui/accessible_reading.h"
#include "ui/framework/accessible_object.h"

namespace {

using namespace accessible_reading;

// The client area's control objects, in Tab order.
std::vector<IAccessible*> ControlsOf(IAccessible* client) {
  std::vector<IAccessible*> controls;
  long count = 0;
  if (FAILED(client->get_accChildCount(&count)) || count <= 0) return controls;
  std::vector<VARIANT> children(static_cast<size_t>(count));
  long obtained = 0;
  if (FAILED(AccessibleChildren(client, 0, count, children.data(), &obtained))) return controls;
  for (long i = 0; i < obtained; ++i) {
    VARIANT& v = children[static_cast<size_t>(i)];
    if (v.vt != VT_DISPATCH || !v.pdispVal) continue;
    IAccessible* object = nullptr;
    v.pdispVal->QueryInterface(kAccessibleInterfaceId, reinterpret_cast<void**>(&object));
    v.pdispVal->Release();
    if (object) controls.push_back(object);
  }
  return controls;
}

void PrintUtf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  std::printf("%s\n", bytes.c_str());
}

int Search(HWND window, const wchar_t* keyword) {
  IAccessible* client = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, kAccessibleInterfaceId,
                                        reinterpret_cast<void**>(&client))))
    return 2;
  const std::vector<IAccessible*> controls = ControlsOf(client);
  client->Release();
  IAccessible *box = nullptr, *button = nullptr, *list = nullptr;
  for (IAccessible* c : controls) {
    const long role = RoleOf(c);
    if (role == ROLE_SYSTEM_TEXT && !box) box = c;
    if (role == ROLE_SYSTEM_PUSHBUTTON && NameOf(c) == L"开始搜索") button = c;
    if (role == ROLE_SYSTEM_LIST && !list) list = c;
  }
  int result = 2;
  BSTR value = SysAllocString(keyword);
  if (box && button && list && box->put_accValue(Child(CHILDID_SELF), value) == S_OK &&
      button->accDoDefaultAction(Child(CHILDID_SELF)) == S_OK) {
    result = 3;
    for (int tries = 0; tries < 300 && result == 3; ++tries) {
      if (RoleOf(list, 1) == ROLE_SYSTEM_LISTITEM) {
        BSTR description = nullptr;
        list->get_accDescription(Child(1), &description);
        PrintUtf8(NameOf(list, 1) + L" | " + Take(description));
        result = 0;
      } else {
        Sleep(100);
      }
    }
  }
  SysFreeString(value);
  for (IAccessible* c : controls) c->Release();
  return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const HWND window = FindWindowW(L"Re_DovizaRO", argv[1]);
  if (!window) return 1;
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 2;
  const int result = Search(window, argv[2]);
  CoUninitialize();
  return result;
}
