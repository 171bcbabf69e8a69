/*
 * Repacks a Windows 0x00BBGGRR colour into 0xAARRGGBB, with the alpha byte kept below 255.
 */
#include "net/colour.h"

std::uint32_t ColourToArgb(std::uint32_t rgb, std::optional<std::uint32_t> alpha) {
  std::uint32_t a = alpha.value_or(254) & 0xFF;
  if (a == 255) a = 254;
  const std::uint32_t red = rgb & 0xFF;
  const std::uint32_t green = (rgb >> 8) & 0xFF;
  const std::uint32_t blue = (rgb >> 16) & 0xFF;
  // For example, rgb 0x00332211 with no alpha gives 0xFE112233.
  return (a << 24) | (red << 16) | (green << 8) | blue;
}
