#pragma once
// A two-level table of texts: sections (host names, for the cookie jar) in
// the order they were first used, and entries (section, key, value) in the
// order they were added. Names compare byte-wise and case-sensitively.
// Entries are kept per section, so a section's entries are found without
// looking at any other section's.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "net/text_types.h"

class CookieTable {
 public:
  // Replaces the value of an existing entry or appends a new one; false when
  // section or key is empty.
  bool Set(std::string_view section, std::string_view key, std::string_view value);

  // The value of the first entry with this section and key; empty if none.
  Text Get(std::string_view section, std::string_view key) const;

  // The keys of the section's entries, in entry order.
  std::vector<Text> KeyNames(std::string_view section) const;

  // Removes every entry with this section and key; false when section is
  // empty. The section's name stays known.
  bool Delete(std::string_view section, std::string_view key);

  const std::vector<Text>& Sections() const { return sections_; }

  // Entries in the whole table, and in one section.
  std::size_t EntryCount() const { return entryCount_; }
  std::size_t EntryCount(std::string_view section) const;

  // Section and key of the entry added first, in the whole table or in
  // one section; nothing when there is none.
  std::optional<std::pair<Text, Text>> OldestEntry() const;
  std::optional<Text> OldestKey(std::string_view section) const;

 private:
  struct Entry {
    Text key;
    Text value;
    std::uint64_t added;  // order of addition over the whole table
  };
  using Entries = std::vector<Entry>;

  Entries* Find(std::string_view section);
  const Entries* Find(std::string_view section) const;

  std::vector<Text> sections_;
  std::map<Text, Entries, std::less<>> entries_;
  std::size_t entryCount_ = 0;
  std::uint64_t nextAdded_ = 0;
};
