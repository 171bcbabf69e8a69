/*
 * Carries out the file operations with the wide Windows file functions. Text paths are converted
 * from GBK to UTF-16 by WidePath or ToWide, and FilePath arguments go through AsWindowsWide. The
 * string_view FileSize converts its path and calls the FilePath overload, so both overloads report
 * a folder or a missing file as −1.
 */
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "net/code_page.h"
#include "net/file_access.h"
#include "net/windows_handles.h"

namespace {

std::wstring WidePath(std::string_view path) {
  return ToWindowsWide(path, kCodePageGbk);
}

}  // namespace

std::optional<Bytes> ReadWholeFile(std::string_view path, std::size_t maxBytes) {
  // Sharing read, write and delete lets the file be opened while another process writes or removes
  // it; the loop below copes with the file shrinking meanwhile.
  const KernelHandle file(CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return std::nullopt;
  LARGE_INTEGER size{};
  // The size is checked before anything is allocated for it.
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
      static_cast<std::uint64_t>(size.QuadPart) > static_cast<std::uint64_t>(SIZE_MAX / 2) ||
      static_cast<std::uint64_t>(size.QuadPart) > maxBytes) {
    return std::nullopt;
  }
  Bytes content(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  while (done < content.size()) {
    // ReadFile takes a DWORD count, so each call asks for at most 1 GiB (1u << 30); a 2.5 GiB file
    // is read as 1, 1 and 0.5 GiB.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(file.get(), content.data() + done, want, &got, nullptr)) return std::nullopt;
    if (got == 0) break;  // the file shrank meanwhile
    done += got;
  }
  // After the file shrank, the vector is cut to the bytes actually read, so the result is not
  // padded with zeros.
  content.resize(done);
  return content;
}

bool RemoveFile(std::string_view path) {
  return DeleteFileW(WidePath(path).c_str()) != FALSE;
}

std::int64_t FileSize(std::string_view path) {
  return FileSize(ToWide(path, kCodePageGbk));
}

std::int64_t FileSize(const FilePath& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(AsWindowsWide(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return -1;
  }
  // Joins the two 32-bit halves into one size: high 1 and low 0 give 4294967296 bytes.
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                   data.nFileSizeLow);
}

bool IsDirectory(const FilePath& path) {
  const DWORD attributes = GetFileAttributesW(AsWindowsWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateFolder(const FilePath& path) {
  return CreateDirectoryW(AsWindowsWide(path).c_str(), nullptr) != FALSE || IsDirectory(path);
}
