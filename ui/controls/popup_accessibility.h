#pragma once
// Menu popups and message boxes opening and closing, told to screen readers
// as the system's own menus and dialogs tell them.
#include <windows.h>

// After the popup was shown.
void AnnouncePopupOpened(HWND popup);
// When the popup is hidden or destroyed (its properties still there); told
// once after each opening.
void AnnouncePopupClosed(HWND popup);
