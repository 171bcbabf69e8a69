#pragma once
// The clipboard of the program's copy actions. Text goes there as UTF-16
// (CF_UNICODETEXT), converted from GBK here and nowhere else, so Chinese
// names survive on a Windows whose ANSI code page is not 936, and under Wine.
#include <windows.h>

#include <string_view>

// Replaces the clipboard's contents with `text` (empty text included) on
// behalf of `owner`. False when the clipboard could not be opened or
// written.
bool PutTextOnClipboard(HWND owner, std::string_view text);
