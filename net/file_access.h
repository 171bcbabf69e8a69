#pragma once
// The few file operations the networking and answer-reading code needs,
// with paths given as GBK text (or, where said, as UTF-16). The Windows build passes them to the wide
// file functions (so a temporary folder under a Chinese user name works on
// any system code page); the native build uses the C library.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "net/text_types.h"

// A file path: UTF-16 as the system gives it, so a folder under a user name
// of any letters reaches the file calls unchanged.
using FilePath = std::u16string;

// The whole content of a file; nothing when it cannot be opened or read, or
// when it holds more than `maxBytes`.
std::optional<Bytes> ReadWholeFile(std::string_view path, std::size_t maxBytes = SIZE_MAX);

// Deletes a file; deleting a missing file is harmless (false).
bool RemoveFile(std::string_view path);

// Size in bytes; −1 when there is no such file.
std::int64_t FileSize(std::string_view path);
// The same for a path as the system gives it, which may hold any letters.
std::int64_t FileSize(const FilePath& path);

bool IsDirectory(const FilePath& path);

// Creates one folder level; true when it exists afterwards.
bool CreateFolder(const FilePath& path);
