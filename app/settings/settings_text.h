#pragma once
// The settings file's content: a small INI text, written by the program and
// readable (and editable) by a person.
//
//   [services]
//   search_host=itunes.apple.com
//   history_service=https://one.example
//   history_service=http://127.0.0.1:8080
//
// Blank lines and lines starting with ';' or '#' are skipped, as are other
// sections and unknown keys (a later version may add some). Every value is
// checked as a typed one is; a file that breaks any rule is damaged as a
// whole, so the program never runs with half a setting.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "net/text_types.h"

struct ServiceSettings {
  // Empty: the public search service.
  Text searchHost;
  // Asked in this order; none until the user lists some.
  std::vector<Text> historyServices;

  bool operator==(const ServiceSettings&) const = default;
};

// A settings file larger than this, or with a longer line, is damaged: the
// file holds a host and a few addresses.
inline constexpr std::size_t kMostSettingsFileBytes = 64 * 1024;
inline constexpr std::size_t kMostSettingsLineBytes = 1024;

// The settings a file's bytes hold; nothing when the file is damaged.
std::optional<ServiceSettings> ReadSettingsText(std::string_view text);

// The file's content for these settings (CRLF line ends, as Notepad expects).
Text SettingsText(const ServiceSettings& settings);
