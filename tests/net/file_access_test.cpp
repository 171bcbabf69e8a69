/*
 * Tests the file helpers on a folder under the temp directory that each test starts without:
 * creating it, then measuring, reading and removing a file, and reading an empty one. The random
 * folder name keeps runs apart, and TearDown removes whatever a test made.
 */
#include "net/file_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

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

// FileSize gives -1 for a missing file and for a folder, ReadWholeFile gives nullopt for a missing
// file, and a second RemoveFile of the same path returns false; the written bytes include a zero,
// so the read must not stop at it.
TEST_F(FileAccess, CreatesReadsMeasuresAndRemoves) {
  EXPECT_FALSE(IsDirectory(folder_.u16string()));
  ASSERT_TRUE(CreateFolder(folder_.u16string()));
  EXPECT_TRUE(CreateFolder(folder_.u16string()));  // it exists afterwards
  EXPECT_TRUE(IsDirectory(folder_.u16string()));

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

// An empty file reads as an empty vector, not as nullopt, so a caller can tell it from a missing
// one.
TEST_F(FileAccess, AnEmptyFileReadsAsNoBytes) {
  ASSERT_TRUE(CreateFolder(folder_.u16string()));
  const Text path = Path("empty.tmp");
  std::ofstream(path, std::ios::binary).close();
  const std::optional<Bytes> content = ReadWholeFile(path);
  ASSERT_TRUE(content);
  EXPECT_TRUE(content->empty());
}

}  // namespace
