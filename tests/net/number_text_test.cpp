#include "net/number_text.h"

#include <gtest/gtest.h>

#include <limits>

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

}  // namespace
