#include "app/settings/settings_file.h"

#include <shlobj.h>

#include <optional>
#include <string_view>

#include "net/windows_handles.h"

namespace {

constexpr std::wstring_view kFileName = L"zorvane.ini";
constexpr std::wstring_view kFolderName = L"Zorvane";
constexpr int kNewFileAttempts = 16;

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return FolderOf(path);
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

// The user's roaming application-data folder: APPDATA as the system sets
// it (which tests may point elsewhere), the shell's answer otherwise.
std::wstring ApplicationDataFolder() {
  const DWORD needed = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
  if (needed > 1) {
    std::wstring folder(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", folder.data(), needed);
    if (length > 0 && length < needed) {
      folder.resize(length);
      return folder;
    }
  }
  wchar_t folder[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) {
    return {};
  }
  return folder;
}

// The file's bytes; nothing when it cannot be read or is larger than a
// settings file can be.
std::optional<std::string> ReadSmallFile(const std::wstring& path) {
  const KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return std::nullopt;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
      size.QuadPart > static_cast<LONGLONG>(kMostSettingsFileBytes)) {
    return std::nullopt;
  }
  std::string content(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD got = 0;
  if (!content.empty() &&
      !ReadFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &got, nullptr)) {
    return std::nullopt;
  }
  content.resize(got);
  return content;
}

// Writes `content` to a file made new under `path`; false, with nothing
// made, when a file of that name exists or the writing fails.
bool WriteNewFile(const std::wstring& path, std::string_view content) {
  bool written = false;
  {
    const KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return false;
    DWORD count = 0;
    written = WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &count,
                        nullptr) &&
              count == content.size() && FlushFileBuffers(file.get());
  }
  if (!written) DeleteFileW(path.c_str());
  return written;
}

}  // namespace

std::wstring SettingsFilePath() {
  if (const std::wstring folder = ProgramFolder(); !folder.empty()) {
    const std::wstring beside = folder + L"\\" + std::wstring(kFileName);
    if (IsFile(beside)) return beside;
  }
  const std::wstring folder = ApplicationDataFolder();
  if (folder.empty()) return {};
  return folder + L"\\" + std::wstring(kFolderName) + L"\\" + std::wstring(kFileName);
}

LoadedSettings LoadSettings(const std::wstring& path) {
  if (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  const std::optional<std::string> content = ReadSmallFile(path);
  if (!content) return {ServiceSettings{}, true};
  std::optional<ServiceSettings> settings = ReadSettingsText(*content);
  if (!settings) return {ServiceSettings{}, true};
  return {std::move(*settings), false};
}

bool SaveSettings(const std::wstring& path, const ServiceSettings& settings) {
  if (path.empty()) return false;
  const std::wstring folder = FolderOf(path);
  if (!folder.empty() && !CreateDirectoryW(folder.c_str(), nullptr) &&
      GetLastError() != ERROR_ALREADY_EXISTS) {
    return false;
  }
  // A file made read-only is one the user wants left as it is (Windows
  // refuses to replace it; Wine would).
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return false;
  }
  // A name nobody else's file has (two copies saving at once, a file left
  // by an earlier crash): only a file made here is written and removed.
  const std::wstring base = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".";
  for (int attempt = 1; attempt <= kNewFileAttempts; ++attempt) {
    const std::wstring fresh = base + std::to_wstring(attempt) + L".new";
    if (!WriteNewFile(fresh, SettingsText(settings))) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return false;
    }
    if (MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    DeleteFileW(fresh.c_str());
    return false;
  }
  return false;
}
