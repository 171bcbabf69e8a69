#pragma once
// The clipboard's text. It is read and written as UTF-16 (CF_UNICODETEXT)
// and converted with code page 936 here, so Chinese text survives whatever
// the machine's ANSI code page is.
#include <windows.h>

#include <cstddef>
#include <string_view>

#include "net/text_types.h"

bool ClipboardHasText();
// At most `maxBytes` bytes of GBK, cut on a character boundary; empty when
// the clipboard holds no text or cannot be opened.
Text ReadClipboardText(HWND owner, std::size_t maxBytes);
// Replaces the clipboard's contents by `text`; false when that failed.
bool WriteClipboardText(HWND owner, std::string_view text);
