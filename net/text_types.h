#pragma once
// What each string type holds, so signatures say it.
#include <cstdint>
#include <string>
#include <vector>

// Text: the program's own text, GBK (code page 936) bytes, never holding a zero.
using Text = std::string;
// Wide text: UTF-16 code units. char16_t keeps it 16-bit on every host.
using WideText = std::u16string;
// Bytes: a counted byte array that may hold zeros.
using Bytes = std::vector<std::uint8_t>;
