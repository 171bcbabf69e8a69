// Native stand-in for the Windows file functions, for tests and tools on the
// build host: paths are passed to the C library as they are.
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "net/code_page.h"
#include "net/file_access.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<Bytes> ReadWholeFile(std::string_view path, std::size_t maxBytes) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(Text(path).c_str(), "rb"));
  if (!file) return std::nullopt;
  Bytes content;
  std::uint8_t buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    // Written as a subtraction so the check cannot overflow: content never exceeds maxBytes here,
    // so maxBytes − content.size() is the room left. With maxBytes 100 and 96 bytes kept, a read
    // of 5 returns nothing.
    if (got > maxBytes - content.size()) return std::nullopt;
    content.insert(content.end(), buffer, buffer + got);
  }
  if (std::ferror(file.get())) return std::nullopt;
  return content;
}

bool RemoveFile(std::string_view path) {
  return std::remove(Text(path).c_str()) == 0;
}

std::int64_t FileSize(std::string_view path) {
  struct stat status {};
  // A folder counts as no file, so this build gives −1 for a folder just as the Windows build
  // does.
  if (stat(Text(path).c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return -1;
  return static_cast<std::int64_t>(status.st_size);
}

std::int64_t FileSize(const FilePath& path) {
  return FileSize(FromWide(path, kCodePageUtf8));
}

bool IsDirectory(const FilePath& path) {
  struct stat status {};
  return stat(FromWide(path, kCodePageUtf8).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool CreateFolder(const FilePath& path) {
  // Failing because the folder is already there still counts as success; a file of that name makes
  // IsDirectory false.
  return mkdir(FromWide(path, kCodePageUtf8).c_str(), 0777) == 0 || IsDirectory(path);
}
