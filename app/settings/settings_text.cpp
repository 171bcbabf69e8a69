/*
 * Turns the settings file's bytes into ServiceSettings and back. ReadSettingsText walks the text a
 * line at a time, keeps only the keys inside the [services] section and checks each value with
 * CheckServiceSetting, giving nothing at the first broken rule. SettingsText writes that one
 * section from the settings.
 */
#include "app/settings/settings_text.h"

#include "app/settings/service_setting.h"
#include "net/text_search.h"

namespace {

constexpr std::string_view kSection = "services";
constexpr std::string_view kSearchHostKey = "search_host";
constexpr std::string_view kHistoryServiceKey = "history_service";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

std::optional<ServiceSettings> ReadSettingsText(std::string_view text) {
  if (text.size() > kMostSettingsFileBytes) return std::nullopt;
  // A UTF-8 byte-order mark, as some editors write first, is dropped before the first line is
  // read.
  if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
  ServiceSettings settings;
  bool inSection = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // The length is checked before the CR and the blanks are cut, so it counts the line's bytes as
    // stored.
    if (line.size() > kMostSettingsLineBytes) return std::nullopt;
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = TrimBlanks(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (!line.ends_with(']')) return std::nullopt;
      // Case and blanks inside the brackets are ignored: "[ Services ]" opens the section, and any
      // other name closes it.
      inSection = LowerAscii(TrimBlanks(line.substr(1, line.size() - 2))) == kSection;
      continue;
    }
    const std::size_t equals = line.find('=');
    // A line with no '=' damages the file even inside another section.
    if (equals == std::string_view::npos) return std::nullopt;
    if (!inSection) continue;
    const Text key = LowerAscii(TrimBlanks(line.substr(0, equals)));
    const std::string_view value = TrimBlanks(line.substr(equals + 1));
    // When search_host appears more than once, the last value is kept.
    if (key == kSearchHostKey) {
      // An empty host keeps the public service.
      if (!value.empty() && !CheckServiceSetting(value).empty()) return std::nullopt;
      settings.searchHost = Text(value);
    } else if (key == kHistoryServiceKey) {
      if (!CheckServiceSetting(value).empty()) return std::nullopt;
      // A ninth history_service line damages the whole file rather than being dropped.
      if (settings.historyServices.size() == kMostHistoryServices) return std::nullopt;
      settings.historyServices.emplace_back(value);
    }
  }
  return settings;
}

Text SettingsText(const ServiceSettings& settings) {
  // search_host is always written, even when it is empty, and the reader accepts an empty value.
  Text text = "[";
  text += kSection;
  text += "]\r\n";
  text += kSearchHostKey;
  text += "=" + settings.searchHost + "\r\n";
  for (const Text& service : settings.historyServices) {
    text += kHistoryServiceKey;
    text += "=" + service + "\r\n";
  }
  return text;
}
