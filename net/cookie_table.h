#pragma once
// A two-level table of texts: sections (host names, for the cookie jar) in
// the order they were first used, and entries (section, key, value) in the
// order they were added. Names compare byte-wise and case-sensitively.
#include <cstdint>
#include <string_view>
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

 private:
  struct Entry {
    Text section;
    Text key;
    Text value;
  };

  std::vector<Text> sections_;
  std::vector<Entry> entries_;
};
