/*
 * Implements HeldFile over one Windows HANDLE, kept as an integer and turned back by AsHandle. A
 * file from CreateNew carries FILE_FLAG_DELETE_ON_CLOSE, so the destructor only closes the handle
 * and the system removes the file; a file from OpenOrCreate outlives the close. Append and ReadAll
 * each move the file pointer themselves, to the end or to the start, so calls may come in any
 * order. Reads and writes go in pieces of at most 1 GiB because ReadFile and WriteFile take a
 * DWORD count.
 */
#include <windows.h>

#include <algorithm>

#include "net/code_page.h"
#include "net/held_file.h"

namespace {

HANDLE AsHandle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

std::unique_ptr<HeldFile> HeldFile::CreateNew(const FilePath& path, CreateFailure* failure) {
  // Deleted on close: the system removes the file with its last handle,
  // even when the program is ended without a chance to do it.
  const HANDLE file = CreateFileW(AsWindowsWide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (failure) {
      // The error is read straight after the failed CreateFileW, before another call can replace
      // it.
      switch (GetLastError()) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
        // A folder of that name, or a file whose deletion is pending.
        case ERROR_ACCESS_DENIED:
          *failure = CreateFailure::kNameTaken;
          break;
        case ERROR_PATH_NOT_FOUND:
          *failure = CreateFailure::kNoFolder;
          break;
        default:
          *failure = CreateFailure::kOther;
      }
    }
    return nullptr;
  }
  return std::unique_ptr<HeldFile>(
      new HeldFile(path, reinterpret_cast<std::intptr_t>(file), true));
}

// OPEN_ALWAYS opens an existing file with its content or makes an empty one; the sharing lets
// others read or delete the file but not write it.
std::unique_ptr<HeldFile> HeldFile::OpenOrCreate(const FilePath& path) {
  const HANDLE file =
      CreateFileW(AsWindowsWide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<HeldFile>(
      new HeldFile(path, reinterpret_cast<std::intptr_t>(file), false));
}

HeldFile::~HeldFile() {
  // For a file from CreateNew, this close of the last handle is what deletes it.
  CloseHandle(AsHandle(handle_));
}

std::int64_t HeldFile::Size() const {
  LARGE_INTEGER size{};
  return GetFileSizeEx(AsHandle(handle_), &size) ? size.QuadPart : -1;
}

bool HeldFile::Truncate() {
  // The pointer is left at 0 after the cut, but Append seeks to the end anyway.
  const LARGE_INTEGER start{};
  return SetFilePointerEx(AsHandle(handle_), start, nullptr, FILE_BEGIN) &&
         SetEndOfFile(AsHandle(handle_));
}

bool HeldFile::Append(const Bytes& bytes) {
  const LARGE_INTEGER none{};
  if (!SetFilePointerEx(AsHandle(handle_), none, nullptr, FILE_END)) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(AsHandle(handle_), bytes.data() + done, want, &written, nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

std::optional<Bytes> HeldFile::ReadAll(std::size_t maxBytes) const {
  const std::int64_t size = Size();
  // The size is checked before anything is allocated for it.
  if (size < 0 || static_cast<std::uint64_t>(size) > maxBytes ||
      static_cast<std::uint64_t>(size) > static_cast<std::uint64_t>(SIZE_MAX / 2)) {
    return std::nullopt;
  }
  const LARGE_INTEGER start{};
  // After an Append the pointer sits at the file's end; without this seek, a file of 10 appended
  // bytes would be read as nothing.
  if (!SetFilePointerEx(AsHandle(handle_), start, nullptr, FILE_BEGIN)) return std::nullopt;
  Bytes content(static_cast<std::size_t>(size));
  std::size_t done = 0;
  while (done < content.size()) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(AsHandle(handle_), content.data() + done, want, &got, nullptr)) {
      return std::nullopt;
    }
    // Zero bytes before the expected size means the file shrank; the resize below cuts the vector
    // to what was read.
    if (got == 0) break;
    done += got;
  }
  content.resize(done);
  return content;
}
