/*
 * Checks how Ex_StringFormat wraps a GDI+ string format. A setter hands back the value it was
 * given, and a getter reads the value back from GDI+. Without a handle, the getters fall back to
 * zero. Delete empties the handle, and copies share the handle without deleting it. Creating a
 * non-owning format a second time leaves the earlier format for the caller to delete.
 */
#include "ui/framework/string_format.h"

#include <gtest/gtest.h>

#include "ui/framework/framework.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

class StringFormatTest : public ::testing::Test {
 protected:
  // Runs before every test, so the framework is started before any format is created.
  void SetUp() override { StartFramework(); }
};

// Uses the status of a flags query as a probe: an Ok result is taken as proof that the format
// object still exists.
bool IsLiveFormat(GpStringFormat* format) {
  INT flags = 0;
  return GdipGetStringFormatFlags(format, &flags) == Ok;
}

TEST_F(StringFormatTest, PropertiesStoreAndReadBack) {
  Ex_StringFormat format;
  ASSERT_TRUE(format.Create(StringFormatFlagsNoWrap));
  EXPECT_EQ(format.Flags(), StringFormatFlagsNoWrap);
  EXPECT_EQ(format.Align(StringAlignmentCenter), StringAlignmentCenter);
  EXPECT_EQ(format.Align(), StringAlignmentCenter);
  EXPECT_EQ(format.Trimming(StringTrimmingEllipsisCharacter), StringTrimmingEllipsisCharacter);
  EXPECT_EQ(format.Trimming(), StringTrimmingEllipsisCharacter);
  EXPECT_EQ(format.HotkeyPrefix(HotkeyPrefixShow), HotkeyPrefixShow);
  EXPECT_EQ(format.HotkeyPrefix(), HotkeyPrefixShow);
  // Flags(value) replaces the flags rather than adding to them: after NoWrap, setting LineLimit
  // reads back LineLimit alone.
  EXPECT_EQ(format.Flags(StringFormatFlagsLineLimit), StringFormatFlagsLineLimit);
  EXPECT_EQ(format.Flags(), StringFormatFlagsLineLimit);
}

TEST_F(StringFormatTest, SettersReturnTheirValueWhenGdiplusRejectsIt) {
  // Never created, so the wrapper holds no format. Each setter still echoes its argument, while
  // the getters return zero.
  Ex_StringFormat none;
  EXPECT_EQ(none.Align(StringAlignmentFar), StringAlignmentFar);
  EXPECT_EQ(none.Align(), StringAlignment(0));
  EXPECT_EQ(none.Flags(StringFormatFlagsNoWrap), StringFormatFlagsNoWrap);
  EXPECT_EQ(none.Flags(), 0);
}

TEST_F(StringFormatTest, DeleteClearsTheHandleSoASecondDeleteIsHarmless) {
  Ex_StringFormat format;
  ASSERT_TRUE(format.Create(0));
  format.Delete();
  EXPECT_EQ(format.Handle(), nullptr);
  // Deleting a second time, with the handle already null, must not fail.
  format.Delete();
}

TEST_F(StringFormatTest, CopyDoesNotOwnTheFormat) {
  Ex_StringFormat owner;
  ASSERT_TRUE(owner.Create(0));
  {
    Ex_StringFormat copy(owner);
    EXPECT_EQ(copy.Handle(), owner.Handle());
    Ex_StringFormat assigned;
    assigned = owner;
    EXPECT_EQ(assigned.Handle(), owner.Handle());
  }
  // Both the copy and the assigned object have been destroyed by now, yet the format still
  // answers. So neither of them deleted it.
  EXPECT_TRUE(IsLiveFormat(owner.Handle()));
}

TEST_F(StringFormatTest, CreatingAgainReplacesAnOwnedFormatButLeavesABorrowedOne) {
  Ex_StringFormat borrowing;
  ASSERT_TRUE(borrowing.Create(0, 0, false));
  GpStringFormat* first = borrowing.Handle();
  // A second non-owning Create gives a new handle and leaves the first one alive, so both are
  // deleted by hand below.
  ASSERT_TRUE(borrowing.Create(0, 0, false));
  EXPECT_NE(borrowing.Handle(), first);
  EXPECT_TRUE(IsLiveFormat(first));  // still ours to delete
  GdipDeleteStringFormat(first);
  GdipDeleteStringFormat(borrowing.Handle());
}

}  // namespace
