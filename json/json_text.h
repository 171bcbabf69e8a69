#pragma once
// Small text rules shared by the parts of JsonDocument.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "net/number_text.h"
#include "net/text_types.h"

namespace json_text {

// Space, tab, carriage return or line feed.
inline bool IsBlank(unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

// Bytes of the character starting at `at`: 2 for a GBK lead byte followed by
// a valid trail byte, else 1. Never reaches past the end of the text.
std::size_t CharacterLength(std::string_view text, std::size_t at);

// ASCII letters lower-cased; the bytes of a two-byte character are left alone
// (a trail byte may look like a capital letter).
Text ToLowerCase(std::string_view text);

// "{ n }" or "[ n ]".
Text CountText(bool isArray, std::int32_t count);

// "[k]".
Text ElementLabel(std::int32_t number);
// The same into `label`, whose buffer is kept.
void AssignElementLabel(Text& label, std::int32_t number);

// The count inside a container's count text ("{ 3 }" gives 3); 0 while empty.
inline std::int32_t CountInCountText(std::string_view value) {
  return value.size() >= 2 ? LeadingInteger32(value.substr(2)) : 0;
}

// The number of an element label exactly as ElementLabel writes it ("[k]",
// no sign, no leading zero); nothing for any other name.
std::optional<std::int32_t> LabelNumber(std::string_view name);

// An element number written "k" or "[k]"; nothing for any other name.
std::optional<std::int32_t> ElementNumber(std::string_view name);

}  // namespace json_text
