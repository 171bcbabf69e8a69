#pragma once
// The application's own window messages, numbered in one place so that no
// two of them meet.
#include <windows.h>

// Posted by an icon worker to the target window when its artwork is in the
// mailbox: wParam the search's generation, lParam the row.
inline constexpr UINT kMsgIconArrived = WM_APP + 12;

// Posted to the main window after a double click on a result row or Enter
// in the result list: wParam the row, whose history opens.
inline constexpr UINT kMsgOpenHistory = WM_APP + 13;
