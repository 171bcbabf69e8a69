#pragma once
// The few file operations the networking and answer-reading code needs,
// with paths given as GBK text. The Windows build passes them to the wide
// file functions (so a temporary folder under a Chinese user name works on
// any system code page); the native build uses the C library.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "net/text_types.h"

// The whole content of a file; nothing when it cannot be opened or read, or
// when it holds more than `maxBytes`.
std::optional<Bytes> ReadWholeFile(std::string_view path, std::size_t maxBytes = SIZE_MAX);

// Deletes a file; deleting a missing file is harmless (false).
bool RemoveFile(std::string_view path);

// Creates an empty file when no file of that name exists; false when one
// does (or the file cannot be made). Two callers racing for one name: only
// one of them gets true.
bool CreateNewFile(std::string_view path);

// Deletes a file that nobody has open; false when it is missing or open
// (another program may be writing it). Where the system lets open files be
// deleted (POSIX) it deletes the file as RemoveFile does.
bool RemoveUnusedFile(std::string_view path);

// Size in bytes; −1 when there is no such file.
std::int64_t FileSize(std::string_view path);

bool IsDirectory(std::string_view path);

// Creates one folder level; true when it exists afterwards.
bool CreateFolder(std::string_view path);
