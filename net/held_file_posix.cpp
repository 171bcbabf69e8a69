// Native stand-in for the Windows held file, for tests and tools on the
// build host: the C library's descriptors, the path passed as UTF-8.
#include <fcntl.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "net/code_page.h"
#include "net/held_file.h"

namespace {

std::string NativePath(const FilePath& path) {
  return FromWide(path, kCodePageUtf8);
}

}  // namespace

std::unique_ptr<HeldFile> HeldFile::CreateNew(const FilePath& path, CreateFailure* failure) {
  // With O_EXCL beside O_CREAT, the open fails when the name exists, so only one of two racing
  // callers gets a descriptor; mode 0600 leaves the file to its owner.
  const int file = open(NativePath(path).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (file < 0) {
    if (failure) {
      *failure = errno == EEXIST   ? CreateFailure::kNameTaken
                 : errno == ENOENT ? CreateFailure::kNoFolder
                                   : CreateFailure::kOther;
    }
    return nullptr;
  }
  return std::unique_ptr<HeldFile>(new HeldFile(path, file, true));
}

std::unique_ptr<HeldFile> HeldFile::OpenOrCreate(const FilePath& path) {
  // Without O_EXCL or O_TRUNC, an existing file opens with its content intact, which a resumed
  // download needs.
  const int file = open(NativePath(path).c_str(), O_RDWR | O_CREAT, 0666);
  if (file < 0) return nullptr;
  return std::unique_ptr<HeldFile>(new HeldFile(path, file, false));
}

HeldFile::~HeldFile() {
  // The name is unlinked while the descriptor is still open; files from OpenOrCreate are kept.
  if (removeWhenReleased_) unlink(NativePath(path_).c_str());
  close(static_cast<int>(handle_));
}

std::int64_t HeldFile::Size() const {
  struct stat status {};
  return fstat(static_cast<int>(handle_), &status) == 0 ? static_cast<std::int64_t>(status.st_size)
                                                         : -1;
}

bool HeldFile::Truncate() {
  // The offset stays where it was, but Append seeks to the end before writing, so the next write
  // still lands at byte 0.
  return ftruncate(static_cast<int>(handle_), 0) == 0;
}

bool HeldFile::Append(const Bytes& bytes) {
  if (lseek(static_cast<int>(handle_), 0, SEEK_END) < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(static_cast<int>(handle_), bytes.data() + done, bytes.size() - done);
    // write may take fewer bytes than asked, so the loop continues from where it stopped; a return
    // of 0 or −1 gives false, and bytes already written stay in the file.
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

std::optional<Bytes> HeldFile::ReadAll(std::size_t maxBytes) const {
  const std::int64_t size = Size();
  if (size < 0 || static_cast<std::uint64_t>(size) > maxBytes) return std::nullopt;
  Bytes content(static_cast<std::size_t>(size));
  std::size_t done = 0;
  while (done < content.size()) {
    // pread reads at an explicit offset without moving the descriptor's position, so ReadAll needs
    // no seek first.
    const ssize_t got = pread(static_cast<int>(handle_), content.data() + done,
                              content.size() - done, static_cast<off_t>(done));
    if (got < 0) return std::nullopt;
    // Zero bytes before the expected size means the file shrank; the resize below drops the unread
    // tail.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  content.resize(done);
  return content;
}
