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
  if (section.empty() || key.empty()) return false;
  Entries* entries = Find(section);
  if (entries == nullptr) {
    sections_.emplace_back(section);
    entries = &entries_.emplace(Text(section), Entries()).first->second;
  }
  const auto existing = std::find_if(entries->begin(), entries->end(),
                                     [&](const Entry& entry) { return entry.key == key; });
  if (existing != entries->end()) {
    // A section's entries stay in the order they were set, the oldest first.
    std::rotate(existing, existing + 1, entries->end());
    entries->back().value = Text(value);
    entries->back().added = nextAdded_++;
    return true;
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
  const auto found = entries_.find(section);
  if (found == entries_.end()) return true;
  entryCount_ -= std::erase_if(found->second, [&](const Entry& entry) { return entry.key == key; });
  if (found->second.empty()) {
    entries_.erase(found);
    std::erase(sections_, section);
  }
  return true;
}

std::size_t CookieTable::EntryCount(std::string_view section) const {
  const Entries* entries = Find(section);
  return entries == nullptr ? 0 : entries->size();
}

std::size_t CookieTable::TextBytes(std::string_view section) const {
  std::size_t bytes = 0;
  if (const Entries* entries = Find(section)) {
    for (const Entry& entry : *entries) bytes += entry.key.size() + entry.value.size();
  }
  return bytes;
}

std::optional<std::pair<Text, Text>> CookieTable::OldestEntry() const {
  // A section's first entry is its oldest.
  const std::pair<const Text, Entries>* oldest = nullptr;
  for (const auto& section : entries_) {
    if (section.second.empty()) continue;
    if (oldest == nullptr || section.second.front().added < oldest->second.front().added) {
      oldest = &section;
    }
  }
  if (oldest == nullptr) return std::nullopt;
  return std::make_pair(oldest->first, oldest->second.front().key);
}

std::optional<Text> CookieTable::OldestKey(std::string_view section) const {
  const Entries* entries = Find(section);
  if (entries == nullptr || entries->empty()) return std::nullopt;
  return entries->front().key;
}
