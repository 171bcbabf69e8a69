#include "app/search/answer_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "net/file_access.h"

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

  // The folder as the search run hands it over, with a separator last.
  FilePath Folder() const { return (folder_ / "").u16string(); }
  FilePath Path(std::string_view name) const { return (folder_ / name).u16string(); }
  void Write(std::string_view name, std::string_view content) const {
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

TEST_F(AnswerFile, AFreeNameIsTakenAsItIsAndGoesWithTheClaim) {
  {
    const AnswerFileClaim claim = ClaimAnswerFile(Folder(), kName);
    EXPECT_EQ(claim.name, kName);
    ASSERT_NE(claim.file, nullptr);
    EXPECT_EQ(claim.file->Path(), Path(kName));
    EXPECT_EQ(FileSize(Path(kName)), 0);
  }
  EXPECT_EQ(FileSize(Path(kName)), -1);
}

// A file of the name may be a search's of another running copy, or anyone
// else's: it is never deleted nor written, and the next free numbered name
// is taken.
TEST_F(AnswerFile, AnotherFileOfTheNameIsLeftAloneForTheNextFreeNumber) {
  const Text earlier = R"({"results":[{"trackName":"half an earlier answ)";
  Write(kName, earlier);
  const AnswerFileClaim second = ClaimAnswerFile(Folder(), kName);
  EXPECT_EQ(second.name, NumberedFileName(kName, 2));
  const AnswerFileClaim third = ClaimAnswerFile(Folder(), kName);
  EXPECT_EQ(third.name, NumberedFileName(kName, 3)) << "the second search's file is held";
  ASSERT_NE(third.file, nullptr);
  EXPECT_EQ(FileSize(Path(kName)), static_cast<std::int64_t>(earlier.size()));
  EXPECT_EQ(FileSize(Path(third.name)), 0);
}

// A temporary folder cleaned away while the program runs is made again; a
// folder path that cannot be made gives no file, without trying every name.
TEST_F(AnswerFile, AMissingFolderIsMadeOnce) {
  const FilePath missing = (folder_ / "cleaned" / "").u16string();
  const AnswerFileClaim claim = ClaimAnswerFile(missing, kName);
  ASSERT_NE(claim.file, nullptr);
  EXPECT_EQ(claim.name, kName);

  const FilePath unmakeable = (folder_ / "no" / "such" / "").u16string();
  const AnswerFileClaim none = ClaimAnswerFile(unmakeable, kName);
  EXPECT_EQ(none.file, nullptr);
  EXPECT_FALSE(IsDirectory((folder_ / "no").u16string()));
}

TEST_F(AnswerFile, NoFileAtAllWhenEveryNameIsTaken) {
  Write(kName, "x");
  for (int number = 2; number <= kAnswerFileNumberedNames + 1; ++number) {
    Write(NumberedFileName(kName, number), "x");
  }
  const AnswerFileClaim claim = ClaimAnswerFile(Folder(), kName);
  EXPECT_EQ(claim.name, "");
  EXPECT_EQ(claim.file, nullptr);
}

}  // namespace
