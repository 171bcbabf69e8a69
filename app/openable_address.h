#pragma once
// Which addresses the program hands to the system's open service. That
// service starts programs and opens local files as readily as web pages, and
// the store page addresses come from the network: only web addresses pass.
#include <string_view>

// True for an address that begins with "http://" or "https://" (in any case)
// and holds no control character (bytes 0x00-0x1F and 0x7F).
bool IsOpenableAddress(std::string_view address);
