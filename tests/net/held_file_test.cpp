#include "net/held_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "net/code_page.h"
#include "net/file_access.h"

#ifdef _WIN32
#include <windows.h>

#include "net/windows_handles.h"
#endif

namespace {

class HeldFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() /
              ("zorvane_held_file_" + std::to_string(random()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  FilePath Path(std::u16string_view name) const { return (folder_ / name).u16string(); }
  bool Exists(std::u16string_view name) const { return std::filesystem::exists(folder_ / name); }

  std::filesystem::path folder_;
};

// Names as a user's folder may have them, with letters no GBK text holds.
constexpr std::u16string_view kNames[] = {u"answer.tmp", u"김민수.tmp", u"Søren.tmp"};

TEST_F(HeldFileTest, ANewFileIsMadeOnlyWhereNoneIsAndGoesWithItsHolder) {
  for (std::size_t n = 0; n < std::size(kNames); ++n) {
    SCOPED_TRACE(n);
    const std::u16string_view name = kNames[n];
    {
      const std::unique_ptr<HeldFile> file = HeldFile::CreateNew(Path(name));
      ASSERT_NE(file, nullptr);
      EXPECT_TRUE(Exists(name));
      EXPECT_EQ(FileSize(Path(name)), 0);
      EXPECT_EQ(HeldFile::CreateNew(Path(name)), nullptr) << "the name is taken";
    }
    EXPECT_FALSE(Exists(name)) << "removed when let go";
    EXPECT_EQ(FileSize(Path(name)), -1);
  }
  std::ofstream(folder_ / "someone_else.tmp") << "theirs";
  EXPECT_EQ(HeldFile::CreateNew(Path(u"someone_else.tmp")), nullptr);
  EXPECT_EQ(FileSize(Path(u"someone_else.tmp")), 6) << "another's file is left alone";
}

TEST_F(HeldFileTest, WritesReadsAndEmptiesThroughItsHandle) {
  const std::unique_ptr<HeldFile> file = HeldFile::CreateNew(Path(u"body.tmp"));
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->Append({'a', 'b'}));
  EXPECT_TRUE(file->Append({0, 'c'}));
  EXPECT_EQ(file->Size(), 4);
  EXPECT_EQ(file->ReadAll(), (Bytes{'a', 'b', 0, 'c'}));
  EXPECT_EQ(file->ReadAll(3), std::nullopt) << "more than may be read";
  EXPECT_TRUE(file->Append({'d'})) << "after a read, writes still go to the end";
  EXPECT_EQ(file->ReadAll(), (Bytes{'a', 'b', 0, 'c', 'd'}));
  EXPECT_TRUE(file->Truncate());
  EXPECT_EQ(file->Size(), 0);
  EXPECT_EQ(file->ReadAll(), Bytes{});
}

TEST_F(HeldFileTest, AnOpenedFileKeepsWhatItHasAndStays) {
  std::ofstream(folder_ / "partial.tmp", std::ios::binary) << "abc";
  {
    const std::unique_ptr<HeldFile> file = HeldFile::OpenOrCreate(Path(u"partial.tmp"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Size(), 3);
    EXPECT_TRUE(file->Append({'d'}));
    const std::unique_ptr<HeldFile> fresh = HeldFile::OpenOrCreate(Path(u"김민수.tmp"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Size(), 0);
  }
  EXPECT_EQ(FileSize(Path(u"partial.tmp")), 4);
  EXPECT_EQ(FileSize(Path(u"김민수.tmp")), 0);
}

#ifdef _WIN32
// Another copy of the program may read a claimed file, but can neither
// write into it nor delete it.
TEST_F(HeldFileTest, OthersMayReadAClaimedFileButNotWriteOrDeleteIt) {
  const std::unique_ptr<HeldFile> file = HeldFile::CreateNew(Path(u"claimed.tmp"));
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->Append({'x'}));
  const std::wstring path = AsWindowsWide(Path(u"claimed.tmp"));
  EXPECT_FALSE(DeleteFileW(path.c_str()));
  const KernelHandle writer(CreateFileW(path.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_EQ(writer.get(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadWholeFile(FromWindowsWide(path, kCodePageGbk)), Bytes{'x'});
}
#endif

}  // namespace
