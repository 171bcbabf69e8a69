#include "net/file_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#ifdef _WIN32
#include <windows.h>

#include "net/code_page.h"
#endif

namespace {

class FileAccess : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() /
              ("zorvane_file_access_" + std::to_string(random()));
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  Text Path(const char* name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
};

TEST_F(FileAccess, CreatesReadsMeasuresAndRemoves) {
  EXPECT_FALSE(IsDirectory(folder_.string()));
  ASSERT_TRUE(CreateFolder(folder_.string()));
  EXPECT_TRUE(CreateFolder(folder_.string()));  // it exists afterwards
  EXPECT_TRUE(IsDirectory(folder_.string()));

  const Text path = Path("answer.tmp");
  EXPECT_EQ(FileSize(path), -1);
  EXPECT_EQ(ReadWholeFile(path), std::nullopt);
  {
    std::ofstream out(path, std::ios::binary);
    out.write("a\0b", 3);
  }
  EXPECT_EQ(FileSize(path), 3);
  EXPECT_EQ(ReadWholeFile(path), (Bytes{'a', 0, 'b'}));
  EXPECT_EQ(FileSize(folder_.string()), -1);

  EXPECT_TRUE(RemoveFile(path));
  EXPECT_FALSE(RemoveFile(path));
  EXPECT_EQ(FileSize(path), -1);
}

TEST_F(FileAccess, AnEmptyFileReadsAsNoBytes) {
  ASSERT_TRUE(CreateFolder(folder_.string()));
  const Text path = Path("empty.tmp");
  std::ofstream(path, std::ios::binary).close();
  const std::optional<Bytes> content = ReadWholeFile(path);
  ASSERT_TRUE(content);
  EXPECT_TRUE(content->empty());
}

TEST_F(FileAccess, ANewFileIsCreatedOnlyWhereNoneIs) {
  ASSERT_TRUE(CreateFolder(folder_.string()));
  const Text path = Path("claimed.tmp");
  EXPECT_TRUE(CreateNewFile(path));
  EXPECT_EQ(FileSize(path), 0);
  EXPECT_FALSE(CreateNewFile(path)) << "the name is taken";
  EXPECT_TRUE(RemoveUnusedFile(path));
  EXPECT_EQ(FileSize(path), -1);
  EXPECT_FALSE(RemoveUnusedFile(path)) << "nothing is left to remove";
  EXPECT_TRUE(CreateNewFile(path)) << "the name is free again";
}

#ifdef _WIN32
TEST_F(FileAccess, AFileSomeoneHasOpenIsNotRemovedAsUnused) {
  ASSERT_TRUE(CreateFolder(folder_.string()));
  const Text path = Path("open.tmp");
  ASSERT_TRUE(CreateNewFile(path));
  const std::wstring wide = ToWindowsWide(path, kCodePageGbk);
  const HANDLE writer =
      CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(RemoveUnusedFile(path));
  EXPECT_EQ(FileSize(path), 0) << "the file is still there";
  CloseHandle(writer);
  EXPECT_TRUE(RemoveUnusedFile(path));
}
#endif

}  // namespace
