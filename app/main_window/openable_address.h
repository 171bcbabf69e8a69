#pragma once
// Which addresses the program hands to the system's open service. That
// service starts programs and opens local files as readily as web pages, and
// the store page addresses come from the network: only web addresses pass.
#include <string_view>

#include "net/text_types.h"

// True for an address that begins with "http://" or "https://" (in any case)
// and holds no control character (bytes 0x00-0x1F and 0x7F).
bool IsOpenableAddress(std::string_view address);

// The address as the open service is handed it: every space and double
// quote percent-encoded. No web address holds them as they are, and the
// service puts the address into the browser's command line, where a quote
// would end the argument and the rest would pass as options of their own.
Text CommandLineSafeAddress(std::string_view address);
