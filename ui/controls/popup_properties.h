#pragma once
// The window properties through which the windows of a popup menu chain and
// a message box find each other, and the hook both kinds of window share.
#include <windows.h>

// On every popup: 1 for a menu popup, 3 for a message box.
inline constexpr wchar_t kPopupFlagsProperty[] = L"Ex_Wnd_Flags";
inline constexpr UINT_PTR kMenuPopupFlag = 1;
inline constexpr UINT_PTR kMessageBoxFlag = 3;
// On every menu popup: the root popup of its chain.
inline constexpr wchar_t kMenuHostProperty[] = L"Re_DovizaRO_Host";
// On a root popup: the control under the mouse in the owner window when the
// menu opened.
inline constexpr wchar_t kMenuEventProperty[] = L"Re_DovizaRO_Event";
// On a popup with an open sub-menu: that sub-menu's window and the item
// that opened it.
inline constexpr wchar_t kMenuSubProperty[] = L"Re_DovizaRO_Sub";
inline constexpr wchar_t kMenuOpenerProperty[] = L"Re_DovizaRO_Act";
// On a message box: its icon type.
inline constexpr wchar_t kMessageBoxIconProperty[] = L"Re_DovizaRO_MsgBox";

inline UINT_PTR PopupFlags(HWND window) {
  return reinterpret_cast<UINT_PTR>(GetPropW(window, kPopupFlagsProperty));
}

// The message hook of menu popups and message boxes: closes a menu chain
// when a window outside it is activated, drives a menu from the keyboard,
// closes a popup on Escape and removes the properties when the window goes.
// Returns −1 for what the window should go on handling itself.
LRESULT PopupMessageHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
