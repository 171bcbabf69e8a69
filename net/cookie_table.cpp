/*
 * Keeps key/value entries per section in a map of insertion-ordered vectors. Each new entry is
 * stamped from an increasing counter, so the oldest entry of one section, or of the whole table,
 * can be found. entryCount_ holds the total over all sections, and Set and Delete keep it in step.
 */
#include "net/cookie_table.h"

#include <algorithm>

CookieTable::Entries* CookieTable::Find(std::string_view section) {
  const auto found = entries_.find(section);
  return found == entries_.end() ? nullptr : &found->second;
}

const CookieTable::Entries* CookieTable::Find(std::string_view section) const {
  const auto found = entries_.find(section);
  return found == entries_.end() ? nullptr : &found->second;
}

bool CookieTable::Set(std::string_view section, std::string_view key, std::string_view value) {
  // An empty section or key is refused, so the table never holds one.
  if (section.empty() || key.empty()) return false;
  Entries* entries = Find(section);
  if (entries == nullptr) {
    // sections_ gets each section name once, when the section is first set; Delete never removes
    // it.
    sections_.emplace_back(section);
    entries = &entries_.emplace(Text(section), Entries()).first->second;
  }
  for (Entry& entry : *entries) {
    // Replacing an existing key keeps its position and its added stamp, so updating a value does
    // not make the entry newer.
    if (entry.key == key) {
      entry.value = Text(value);
      return true;
    }
  }
  entries->push_back({Text(key), Text(value), nextAdded_++});
  ++entryCount_;
  return true;
}

Text CookieTable::Get(std::string_view section, std::string_view key) const {
  if (const Entries* entries = Find(section)) {
    for (const Entry& entry : *entries) {
      if (entry.key == key) return entry.value;
    }
  }
  return {};
}

std::vector<Text> CookieTable::KeyNames(std::string_view section) const {
  std::vector<Text> keys;
  if (const Entries* entries = Find(section)) {
    for (const Entry& entry : *entries) keys.push_back(entry.key);
  }
  return keys;
}

bool CookieTable::Delete(std::string_view section, std::string_view key) {
  if (section.empty()) return false;
  if (Entries* entries = Find(section)) {
    // std::erase_if returns how many entries it removed, which keeps the total exact. An unknown
    // section or key removes nothing but still returns true.
    entryCount_ -= std::erase_if(*entries, [&](const Entry& entry) { return entry.key == key; });
  }
  return true;
}

std::size_t CookieTable::EntryCount(std::string_view section) const {
  const Entries* entries = Find(section);
  return entries == nullptr ? 0 : entries->size();
}

std::optional<std::pair<Text, Text>> CookieTable::OldestEntry() const {
  // A section's first entry is its oldest.
  const std::pair<const Text, Entries>* oldest = nullptr;
  for (const auto& section : entries_) {
    if (section.second.empty()) continue;
    // Each stamp is taken once from nextAdded_, so no two fronts tie, and the smallest front stamp
    // is the oldest entry overall.
    if (oldest == nullptr || section.second.front().added < oldest->second.front().added) {
      oldest = &section;
    }
  }
  if (oldest == nullptr) return std::nullopt;
  return std::make_pair(oldest->first, oldest->second.front().key);
}

std::optional<Text> CookieTable::OldestKey(std::string_view section) const {
  const Entries* entries = Find(section);
  // An unknown section, or one emptied by Delete, gives nothing.
  if (entries == nullptr || entries->empty()) return std::nullopt;
  return entries->front().key;
}
