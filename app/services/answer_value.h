#pragma once
// The text a value of a service answer stands for. The answers arrive as
// UTF-8 and are parsed as such; each value is decoded on its own and only
// then converted to GBK. (Converting the whole answer first would give GBK
// characters whose second byte is a backslash, 運 for one, and the parser
// would take the quote after them as escaped.)
#include <cstddef>
#include <limits>
#include <string_view>

#include "net/text_types.h"

// A text value as stored (UTF-8, escapes as written) as GBK text: \" \\ \/
// \b \f \n \r \t and \uXXXX are decoded, a surrogate pair as one character;
// any other backslash stays as written. A character GBK lacks becomes "?";
// \u0000 is dropped, since text holds no zero byte. At most `mostBytes`
// bytes, cut between characters; only the start of the value that the kept
// text comes from is decoded, so a value of megabytes costs no more than a
// short one.
Text DecodeAnswerText(std::string_view storedUtf8,
                      std::size_t mostBytes = std::numeric_limits<std::size_t>::max());

// An unquoted value (a number, a logical, or whatever bytes a hostile answer
// put there) as GBK text: its UTF-8 up to the first zero byte, converted;
// at most `mostBytes` bytes, cut between characters, converting only the
// start that is kept.
Text UnquotedAnswerText(std::string_view storedUtf8,
                        std::size_t mostBytes = std::numeric_limits<std::size_t>::max());
