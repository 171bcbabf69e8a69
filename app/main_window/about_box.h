#pragma once
// The about box of the result list's menu: what the program is for, where
// its help page is, and a button that copies that address.
#include <string_view>

#include "net/text_types.h"

// The program's help page (named in the README).
inline constexpr std::string_view kAboutLink = "https://zorvane.com/help/";

// The box's text: six lines separated by CR LF, the third naming the link.
Text AboutText();

// The two buttons, the rightmost first; their answers are those of the
// abort/retry/ignore set: "关闭" ignore (4), "复制网址" retry (3).
inline constexpr std::string_view kAboutCloseCaption = "关闭";
inline constexpr std::string_view kAboutCopyCaption = "复制网址";
