#pragma once
// The rules of a result row's icon job that need no window: the job text the
// icon job list holds, and the artwork address asked for in the icon size.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "net/text_types.h"

// Side of a result icon in pixels: the size of the result image list.
inline constexpr int kIconSize = 32;
// An artwork body shorter than this is taken for a failed download.
inline constexpr std::size_t kMinimumArtworkBytes = 100;
// Requests after the first one when the artwork came back too short.
inline constexpr int kArtworkRetries = 3;
// The largest artwork decoded, on either side: far above the icon size the
// service is asked for, far below what would exhaust the memory of a
// 32-bit process with several icon workers decoding at once.
inline constexpr int kMostArtworkSide = 512;

// "<row>|<artwork address>", the entry of the icon job list for row `row`.
Text IconJobText(std::int32_t row, std::string_view artworkAddress);

struct IconJob {
  std::int32_t row = 0;  // from 1
  Text artworkAddress;
};

// The job a job text stands for; nothing when it does not split at "|" into
// exactly two parts or its row number is not above 0.
std::optional<IconJob> ParseIconJob(std::string_view jobText);

// The artwork address with every "60x60bb" replaced by the icon size
// ("32x32bb" for 32): the service serves each artwork in any size.
Text SizedArtworkAddress(std::string_view artworkAddress, int size = kIconSize);
