/*
 * Writes and reads the icon job list's entries and resizes artwork addresses; StartIconJob stores
 * an entry, then parses it back to build the worker's job.
 */
#include "app/icons/icon_job.h"

#include <string>

#include "net/number_text.h"

namespace {

constexpr std::string_view kAnswerSize = "60x60bb";

}  // namespace

Text IconJobText(std::int32_t row, std::string_view artworkAddress) {
  return std::to_string(row) + "|" + Text(artworkAddress);
}

std::optional<IconJob> ParseIconJob(std::string_view jobText) {
  const std::size_t bar = jobText.find('|');
  // A second bar rejects the text, so an artwork address containing "|" gives no job.
  if (bar == std::string_view::npos || jobText.find('|', bar + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  const std::int64_t row = LeadingInteger(jobText.substr(0, bar));
  if (row <= 0 || row > INT32_MAX) return std::nullopt;
  return IconJob{static_cast<std::int32_t>(row), Text(jobText.substr(bar + 1))};
}

Text SizedArtworkAddress(std::string_view artworkAddress, int size) {
  const Text sized = std::to_string(size) + "x" + std::to_string(size) + "bb";
  Text address;
  std::size_t from = 0;
  // Replaces each occurrence left to right without overlap: "a/60x60bb.jpg" with size 32 becomes
  // "a/32x32bb.jpg".
  for (std::size_t found = artworkAddress.find(kAnswerSize); found != std::string_view::npos;
       found = artworkAddress.find(kAnswerSize, from)) {
    address += artworkAddress.substr(from, found - from);
    address += sized;
    from = found + kAnswerSize.size();
  }
  address += artworkAddress.substr(from);
  return address;
}
