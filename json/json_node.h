#pragma once
// One entry of a JsonDocument's node table.
#include <cstdint>

#include "net/text_types.h"

// What a node holds; the stored value text has one form per type.
enum JsonNodeType : std::int32_t {
  kJsonUndetermined = 0,  // unquoted, neither number nor keyword: the text as read
  kJsonNumber = 1,        // the literal as written, blanks removed
  kJsonText = 2,          // the characters between the quotes, escapes as written
  kJsonLogical = 3,       // "true" or "false"
  kJsonObject = 4,        // "{ n }" once closed
  kJsonArray = 5,         // "[ n ]" once closed
  kJsonNull = 6,          // "null", or empty for a missing value read leniently
};

// Where a node sits in its parent.
enum JsonParentKind : std::uint8_t {
  kJsonNoParent = 0,
  kJsonInObject = 4,
  kJsonInArray = 5,
};

struct JsonNode {
  Text name;               // member name as written between its quotes, "[k]" for an element
  Text value;              // stored value text, empty until the value has been read
  std::int32_t depth = 0;  // the root is 1, its members or elements 2, ...
  std::int32_t type = kJsonUndetermined;
  std::uint8_t parentKind = kJsonNoParent;

  friend bool operator==(const JsonNode&, const JsonNode&) = default;
};
