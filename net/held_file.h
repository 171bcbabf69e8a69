#pragma once
// One file held open by one handle for as long as the object lives. A
// download writes its body through that handle, so no other file that
// comes to carry the same name can receive it, and whoever holds the
// object decides when the file goes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "net/file_access.h"
#include "net/text_types.h"

class HeldFile {
 public:
  // Makes a new file under a name no file has: two callers racing for one
  // name, in one process or two, never both get it. Others may read the
  // file but neither write nor delete it, and it is removed when the object
  // goes (by the system, should the process end first). Null when a file of
  // that name exists or the file cannot be made; `failure` then says which.
  enum class CreateFailure {
    kNameTaken,  // a file or folder has the name (or one is being deleted)
    kNoFolder,   // the folder is missing
    kOther,
  };
  static std::unique_ptr<HeldFile> CreateNew(const FilePath& path,
                                             CreateFailure* failure = nullptr);
  // Opens a file, making it when it is missing, to be resumed or rewritten;
  // it stays when the object goes. Null when it cannot be opened.
  static std::unique_ptr<HeldFile> OpenOrCreate(const FilePath& path);

  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  const FilePath& Path() const { return path_; }
  // Size in bytes; −1 when it cannot be told.
  std::int64_t Size() const;
  // Empties the file.
  bool Truncate();
  // Writes `bytes` at the file's end.
  bool Append(const Bytes& bytes);
  // The whole content; nothing when it cannot be read or holds more than
  // `maxBytes`.
  std::optional<Bytes> ReadAll(std::size_t maxBytes = SIZE_MAX) const;

 private:
  HeldFile(FilePath path, std::intptr_t handle, bool removeWhenReleased)
      : path_(std::move(path)), handle_(handle), removeWhenReleased_(removeWhenReleased) {}

  FilePath path_;
  // The system's handle (a HANDLE, or a descriptor where files are POSIX).
  std::intptr_t handle_;
  bool removeWhenReleased_;
};
