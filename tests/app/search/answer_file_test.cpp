#include "app/search/answer_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "net/file_access.h"

#ifdef _WIN32
#include <windows.h>

#include "net/code_page.h"
#include "net/windows_handles.h"
#endif

namespace {

// A folder of its own under the temporary folder, removed afterwards.
class AnswerFile : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() /
              ("zorvane_answer_file_" + std::to_string(random()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The folder as the search run hands it over: text, with a separator last.
  Text Folder() const {
#ifdef _WIN32
    return FromWindowsWide(folder_.wstring(), kCodePageGbk) + "\\";
#else
    return folder_.string() + "/";
#endif
  }
  void Write(const Text& name, std::string_view content) const {
    std::ofstream(folder_ / name, std::ios::binary) << content;
  }

  std::filesystem::path folder_;
};

constexpr char kName[] = "Veviv_Udede_201612051307.TmP";

TEST(NumberedFileName, PutsTheNumberBeforeTheExtension) {
  EXPECT_EQ(NumberedFileName(kName, 2), "Veviv_Udede_201612051307_2.TmP");
  EXPECT_EQ(NumberedFileName("a.b.TmP", 13), "a.b_13.TmP");
  EXPECT_EQ(NumberedFileName("plain", 3), "plain_3");
}

TEST_F(AnswerFile, AFreeNameIsTakenAsItIs) {
  EXPECT_EQ(ClaimAnswerFile(Folder(), kName), kName);
  EXPECT_EQ(FileSize(Folder() + kName), -1);
}

TEST_F(AnswerFile, ALeftoverOfTheSameNameIsDeletedSoNothingIsResumed) {
  Write(kName, "{\"results\":[{\"trackName\":\"half an earlier answ");
  EXPECT_EQ(ClaimAnswerFile(Folder(), kName), kName);
  EXPECT_EQ(FileSize(Folder() + kName), -1);
}

#ifdef _WIN32
// Another running copy writing its answer holds the file open without
// sharing deletion.
KernelHandle HoldOpen(const Text& path) {
  return KernelHandle(CreateFileW(ToWindowsWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

TEST_F(AnswerFile, AFileInUseGetsTheNextFreeNumberedName) {
  const KernelHandle first = HoldOpen(Folder() + kName);
  ASSERT_NE(first.get(), INVALID_HANDLE_VALUE);
  const Text second = NumberedFileName(kName, 2);
  Write(second, "left over");
  EXPECT_EQ(ClaimAnswerFile(Folder(), kName), second);
  EXPECT_EQ(FileSize(Folder() + second), -1) << "the leftover under the numbered name is gone";
  EXPECT_EQ(FileSize(Folder() + kName), 0) << "the file in use is left alone";

  const KernelHandle alsoInUse = HoldOpen(Folder() + second);
  ASSERT_NE(alsoInUse.get(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(ClaimAnswerFile(Folder(), kName), NumberedFileName(kName, 3));
}

TEST_F(AnswerFile, NoNameAtAllWhenEveryNameIsInUse) {
  std::vector<KernelHandle> held;
  held.push_back(HoldOpen(Folder() + kName));
  for (int number = 2; number <= kAnswerFileNumberedNames + 1; ++number) {
    held.push_back(HoldOpen(Folder() + NumberedFileName(kName, number)));
  }
  EXPECT_EQ(ClaimAnswerFile(Folder(), kName), "");
}
#endif

}  // namespace
