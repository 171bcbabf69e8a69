#pragma once
#include <cstdint>
#include <optional>

// Turns a Windows RGB value (0x00BBGGRR) into the ARGB value every drawing
// call takes. A missing alpha, or 255, is stored as 254: the program never
// stores a full alpha.
std::uint32_t ColourToArgb(std::uint32_t rgb, std::optional<std::uint32_t> alpha = std::nullopt);
