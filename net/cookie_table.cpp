#include "net/cookie_table.h"

#include <algorithm>

bool CookieTable::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty() || key.empty()) return false;
  for (Entry& entry : entries_) {
    if (entry.section == section && entry.key == key) {
      entry.value = Text(value);
      return true;
    }
  }
  const bool sectionUsed = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return entry.section == section;
  });
  if (!sectionUsed && std::find(sections_.begin(), sections_.end(), section) == sections_.end()) {
    sections_.emplace_back(section);
  }
  entries_.push_back({Text(section), Text(key), Text(value)});
  return true;
}

Text CookieTable::Get(std::string_view section, std::string_view key) const {
  for (const Entry& entry : entries_) {
    if (entry.section == section && entry.key == key) return entry.value;
  }
  return {};
}

std::vector<Text> CookieTable::KeyNames(std::string_view section) const {
  std::vector<Text> keys;
  for (const Entry& entry : entries_) {
    if (entry.section == section) keys.push_back(entry.key);
  }
  return keys;
}

bool CookieTable::Delete(std::string_view section, std::string_view key) {
  if (section.empty()) return false;
  std::erase_if(entries_,
                [&](const Entry& entry) { return entry.section == section && entry.key == key; });
  return true;
}
