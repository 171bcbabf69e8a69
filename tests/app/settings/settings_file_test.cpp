/*
 * Runs the settings file functions against a real folder. SettingsFilePath builds the path under
 * APPDATA, SaveSettings writes a ServiceSettings, and LoadSettings reads it back with a damage
 * flag. The fixture points APPDATA at a fresh temporary folder and restores the variable
 * afterwards. It then deletes whatever the tests left in the settings folder.
 */
#include "app/settings/settings_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>

// googletest prints a ServiceSettings in failed comparisons through this, as its settings text.
void PrintTo(const ServiceSettings& settings, std::ostream* out) {
  *out << SettingsText(settings);
}

namespace {

// A folder of its own for each test, named in letters outside GBK as a
// Korean or Danish user's folder is, set as APPDATA meanwhile.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // The process id keeps concurrent runs apart. A leftover folder of the same name is reused.
    folder_ = std::wstring(temp) + L"\uAE40\uBBFC\uC218-S\u00F8ren-" +
              std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    DWORD length = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
    if (length > 0) {
      // The first call gives the size including the terminator; the second gives the length
      // without it, so the string shrinks to the value. An unset variable leaves it empty, and
      // TearDown then removes APPDATA rather than restoring it.
      oldAppData_.resize(length);
      oldAppData_.resize(GetEnvironmentVariableW(L"APPDATA", oldAppData_.data(), length));
    }
    SetEnvironmentVariableW(L"APPDATA", folder_.c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"APPDATA", oldAppData_.empty() ? nullptr : oldAppData_.c_str());
    const std::wstring settingsFolder = folder_ + L"\\Zorvane";
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((settingsFolder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring file = settingsFolder + L"\\" + found.cFileName;
        // DeleteFileW fails on a read-only file, and one test makes the settings file read-only,
        // so the attribute is cleared first.
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(file.c_str());
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(settingsFolder.c_str());
    RemoveDirectoryW(folder_.c_str());
  }

  // Replaces any existing file with the raw bytes. It makes the settings folder first, so content
  // can be planted before any save has run.
  void WriteFile(const std::wstring& path, const std::string& content) {
    CreateDirectoryW((folder_ + L"\\Zorvane").c_str(), nullptr);
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
  }

  // Files in the settings folder, the settings file's included.
  int FilesInSettingsFolder() {
    int count = 0;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder_ + L"\\Zorvane\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
      // Directories, "." and ".." among them, are skipped. A folder standing at the settings path
      // therefore counts as nothing.
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) ++count;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
  }

  std::wstring folder_;
  std::wstring oldAppData_;
};

const ServiceSettings kTwoServices{"127.0.0.1:9", {"http://a.example:81", "https://b.example"}};

TEST_F(SettingsFileTest, TheFileLivesInTheUsersApplicationDataFolder) {
  EXPECT_EQ(SettingsFilePath(), folder_ + L"\\Zorvane\\zorvane.ini");
}

TEST_F(SettingsFileTest, SavedSettingsLoadBackInAFolderNamedOutsideGbk) {
  const std::wstring path = SettingsFilePath();
  const LoadedSettings none = LoadSettings(path);
  EXPECT_FALSE(none.damaged) << "no file yet is no damage";
  EXPECT_EQ(none.settings, ServiceSettings{});

  ASSERT_TRUE(SaveSettings(path, kTwoServices)) << "the missing folder is made";
  LoadedSettings loaded = LoadSettings(path);
  EXPECT_FALSE(loaded.damaged);
  EXPECT_EQ(loaded.settings, kTwoServices);

  const ServiceSettings oneService{"", {"https://c.example"}};
  ASSERT_TRUE(SaveSettings(path, oneService)) << "an existing file is replaced";
  loaded = LoadSettings(path);
  EXPECT_EQ(loaded.settings, oneService);
  // The replacement must leave no second file, such as one written beside the target, once it
  // succeeds.
  EXPECT_EQ(FilesInSettingsFolder(), 1) << "no new file is left beside the settings";
}

TEST_F(SettingsFileTest, ADamagedFileGivesTheDefaultsAndSaysSo) {
  const std::wstring path = SettingsFilePath();
  // A value the service check refuses, a file longer than kMostSettingsFileBytes, and a line
  // without an equals sign each count as damage.
  const std::string cases[] = {
      "[services]\nhistory_service=ftp://a.example\n",
      "[services]\n" + std::string(kMostSettingsFileBytes, ';'),
      "garbage without an equals sign\n",
  };
  for (const std::string& content : cases) {
    WriteFile(path, content);
    const LoadedSettings loaded = LoadSettings(path);
    EXPECT_TRUE(loaded.damaged) << content.substr(0, 60);
    EXPECT_EQ(loaded.settings, ServiceSettings{}) << content.substr(0, 60);
  }
}

TEST_F(SettingsFileTest, AnUnwritablePlaceSavesNothingAndKeepsTheOldFile) {
  const std::wstring path = SettingsFilePath();
  ASSERT_TRUE(SaveSettings(path, kTwoServices));
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  // SaveSettings fails on a read-only target. Once the attribute is cleared, the old contents
  // still load.
  EXPECT_FALSE(SaveSettings(path, ServiceSettings{"", {"https://c.example"}}));
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(LoadSettings(path).settings, kTwoServices);

  // A folder where the file should be: the new file is written but cannot
  // take its place, and goes again.
  ASSERT_TRUE(DeleteFileW(path.c_str()));
  ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
  EXPECT_FALSE(SaveSettings(path, kTwoServices));
  // The directory at the path is not counted, so zero means the file written for the swap was
  // removed.
  EXPECT_EQ(FilesInSettingsFolder(), 0) << "the new file that could not be used is gone";
  RemoveDirectoryW(path.c_str());

  // A file where the settings folder should be: nothing can be made there.
  const std::wstring blocked = folder_ + L"\\Blocked";
  WriteFile(blocked, "");
  // The folder part of this path is a file, so the settings folder cannot be created.
  EXPECT_FALSE(SaveSettings(blocked + L"\\zorvane.ini", kTwoServices));
  DeleteFileW(blocked.c_str());
}

}  // namespace
