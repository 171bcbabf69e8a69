/*
 * Tests number parsing: LeadingInteger takes an optional sign and digits after leading blanks,
 * stops at the first non-digit, gives 0 when no digits are found and clamps overflow to the int64
 * maximum; LeadingInteger32 clamps the same way to 32 bits. HexValue accepts only ASCII hex digits
 * of either case and gives -1 for anything else.
 */
#include "net/number_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

TEST(LeadingInteger, ReadsTheDigitsAfterLeadingBlanks) {
  EXPECT_EQ(LeadingInteger(" 123"), 123);
  EXPECT_EQ(LeadingInteger("\t-42x"), -42);
  EXPECT_EQ(LeadingInteger("+7"), 7);
  EXPECT_EQ(LeadingInteger("12.9MB"), 12);
  EXPECT_EQ(LeadingInteger("abc"), 0);
  EXPECT_EQ(LeadingInteger(""), 0);
  EXPECT_EQ(LeadingInteger("99999999999999999999999"), std::numeric_limits<std::int64_t>::max());
}

TEST(LeadingInteger32, HoldsTheValueToThe32BitRange) {
  EXPECT_EQ(LeadingInteger32("3 }"), 3);
  // 2147483648 is one past the int32 maximum, so it is clamped to that maximum.
  EXPECT_EQ(LeadingInteger32("2147483648"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(LeadingInteger32("-99999999999"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(LeadingInteger32("x"), 0);
}

TEST(HexValue, ReadsDigitsInEitherCase) {
  const std::pair<char32_t, int> cases[] = {{U'0', 0},  {U'9', 9},  {U'a', 10}, {U'F', 15},
                                            {U'g', -1}, {U'G', -1}, {U' ', -1}, {U'\uFF10', -1}};
  for (const auto& [c, value] : cases) EXPECT_EQ(HexValue(c), value) << static_cast<int>(c);
}

}  // namespace
