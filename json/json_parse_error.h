#pragma once
// The numbered parse errors of JsonDocument and their messages.
#include <cstdint>
#include <string_view>

#include "net/text_types.h"

enum JsonParseError : std::int32_t {
  kJsonErrorAfterEnd = 1,       // significant byte after the document is complete
  kJsonErrorBadStart = 2,       // the first significant byte is no bracket
  kJsonErrorMissingComma = 11,  // member starts while none is expected
  kJsonErrorObjectClosedByBracket = 12,
  kJsonErrorExtraComma = 13,
  kJsonErrorBadByteInObject = 14,
  kJsonErrorControlInName = 21,
  kJsonErrorMissingColon = 31,
  kJsonErrorArrayClosedByBrace = 41,
  kJsonErrorMissingElementComma = 42,
  kJsonErrorEmptyValue = 51,
  kJsonErrorUnknownValue = 61,
  kJsonErrorMismatchedCloser = 62,
  kJsonErrorControlInText = 71,
  kJsonErrorCloserAtTopLevel = 81,
  kJsonErrorTableExchanged = 82,
  kJsonErrorTooManyNodes = 91,  // the table would outgrow JsonDocument::kMaxNodes
};

// The message of an error. `detail` is the offending byte (51, 62), the
// offending value (61), of any length, or the node limit (91); other codes
// ignore it.
Text JsonParseErrorMessage(std::int32_t code, std::string_view detail = {});
