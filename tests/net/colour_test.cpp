/*
 * Checks ColourToArgb against a table of inputs: the red and blue bytes trade places, a missing
 * alpha or 255 is stored as 0xFE, and any other alpha keeps only its low byte.
 */
#include "net/colour.h"

#include <gtest/gtest.h>

namespace {

struct ColourCase {
  std::uint32_t rgb;
  std::optional<std::uint32_t> alpha;
  std::uint32_t argb;
};

TEST(ColourToArgb, SwapsRedAndBlueAndNeverStoresFullAlpha) {
  const ColourCase cases[] = {
      {0xFFFFFF, std::nullopt, 0xFEFFFFFF},
      {0xFFFFFF, 128, 0x80FFFFFF},
      {0xFFFFFF, 255, 0xFEFFFFFF},
      {0x0000FF, std::nullopt, 0xFEFF0000},  // red
      {0xFF0000, std::nullopt, 0xFE0000FF},  // blue
      {0x00FF00, 0, 0x0000FF00},
      {0x123456, 0x110, 0x10563412},  // only the low byte of the alpha
  };
  for (const ColourCase& c : cases) EXPECT_EQ(ColourToArgb(c.rgb, c.alpha), c.argb) << c.rgb;
}

}  // namespace
