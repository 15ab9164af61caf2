/*
 * Reads contact files into memory and writes exports with plain POSIX calls. Descriptor owns an
 * open descriptor and closes it on every way out; Close is called where a failed close must be
 * reported. A regular file is mapped (ContactFileBytes) or copied (ReadWholeFile), and anything
 * else is read as a stream bounded by kMostStreamBytes. WriteExportFile writes a device or pipe as
 * it is, and commits a TNewFile over a regular or absent file. Where that new file is denied, it
 * truncates the target and writes it in place.
 */
#include "interchange/contactio.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <utility>

#include "phonebook/ioerror.h"
#include "phonebook/newfile.h"

namespace cimtekercs::interchange {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // Closes it, reporting what the close reports (some files tell of a failed write only then).
  void Close() {
    // fd_ is set to -1 before the close, so the destructor does not close it a second time, even
    // when this throws; EINTR is not taken as a failure.
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) throw TIOError::FromErrno(errno);
  }

 private:
  int fd_;
};

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take fewer bytes than asked; the rest goes on the next turn.
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw TIOError::FromErrno(errno);
    // A write of nothing would loop forever; it is reported as a full disk.
    if (n == 0) throw TIOError(kDiskFull);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A stream has no size to check first: it is read until it ends or passes the bound.
void ReadStream(int fd, std::string& bytes) {
  alignas(4096) char buffer[1 << 16];  // the kernel copies into a page-aligned block fastest
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw TIOError::FromErrno(errno);
    if (n == 0) return;
    // Checked before the append, so the text never passes 64 MiB: a stream of exactly that size is
    // kept, one byte more is refused.
    if (bytes.size() + static_cast<std::size_t>(n) > ContactFileBytes::kMostStreamBytes) {
      throw TIOError(kOutOfMemory);
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

void WriteThrough(int fd, const std::function<void(const TextSink&)>& write) {
  write([fd](std::string_view block) { WriteAll(fd, block); });
}

}  // namespace

ContactFileBytes::ContactFileBytes(const std::string& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) throw TIOError::FromErrno(errno);
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) throw TIOError::FromErrno(errno);
  if (S_ISDIR(info.st_mode)) throw TIOError::FromErrno(EISDIR);
  if (!S_ISREG(info.st_mode)) {
    ReadStream(fd.Get(), read_);
    view_ = read_;
    return;
  }
  // An empty regular file is not mapped, since a zero-length mmap fails; view_ stays empty.
  if (info.st_size == 0) return;
  const auto size = static_cast<std::size_t>(info.st_size);
  // The mapping stays valid after the descriptor closes at the end of the constructor; only the
  // destructor unmaps it.
  void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.Get(), 0);
  if (mapping == MAP_FAILED) throw TIOError::FromErrno(errno);
  ::madvise(mapping, size, MADV_SEQUENTIAL);
  mapping_ = mapping;
  mapped_ = size;
  view_ = std::string_view(static_cast<const char*>(mapping), size);
}

ContactFileBytes::ContactFileBytes(StandardInput) {
  ReadStream(STDIN_FILENO, read_);
  view_ = read_;
}

ContactFileBytes::~ContactFileBytes() {
  if (mapping_ != nullptr) ::munmap(mapping_, mapped_);
}

std::string ReadWholeFile(const std::string& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) throw TIOError::FromErrno(errno);
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) throw TIOError::FromErrno(errno);
  if (S_ISDIR(info.st_mode)) throw TIOError::FromErrno(EISDIR);
  std::string bytes;
  if (!S_ISREG(info.st_mode)) {
    ReadStream(fd.Get(), bytes);
    return bytes;
  }
  // Read until read returns 0, so a regular file is not bounded by kMostStreamBytes, and one that
  // grows meanwhile is read to its new end.
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  alignas(4096) char buffer[1 << 16];  // the kernel copies into a page-aligned block fastest
  while (true) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw TIOError::FromErrno(errno);
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

void WriteExportFile(const std::string& path, const std::function<void(const TextSink&)>& write,
                     mode_t mode) {
  const std::string target = ResolvedPath(path);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  // An absent target (ENOENT) becomes a new file; any other failure of stat is thrown.
  if (!exists && errno != ENOENT) throw TIOError::FromErrno(errno);
  if (exists && !S_ISREG(existing.st_mode)) {
    if (S_ISDIR(existing.st_mode)) throw TIOError::FromErrno(EISDIR);
    // No O_CREAT or O_TRUNC: the device or pipe must already exist and is written as it stands.
    Descriptor device(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (device.Get() < 0) throw TIOError::FromErrno(errno);
    WriteThrough(device.Get(), write);
    device.Close();
    return;
  }
  std::optional<TNewFile> fresh;
  try {
    // The existing file's status goes along when there is one, null when the file is new.
    fresh.emplace(target, exists ? &existing : nullptr, mode);
  } catch (const TIOError& error) {
    // Only a denied new file falls back to writing in place; every other failure is passed on.
    if (error.Code() != kFileAccessDenied) throw;
    // A folder that takes no new file: the target itself, written in place.
    Descriptor direct(
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode & 0666));
    if (direct.Get() < 0) throw TIOError::FromErrno(errno);
    WriteThrough(direct.Get(), write);
    // EINVAL is tolerated: a descriptor that does not support syncing reports it.
    if (::fsync(direct.Get()) != 0 && errno != EINVAL) throw TIOError::FromErrno(errno);
    direct.Close();
    return;
  }
  // WriteAt takes an explicit position, so the sink keeps the running end in offset.
  std::uint64_t offset = 0;
  write([&](std::string_view block) {
    fresh->File().WriteAt(offset, block.data(), block.size());
    offset += block.size();
  });
  fresh->File().Sync();
  fresh->Commit(/*replace=*/true);
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  WriteExportFile(path, [bytes](const TextSink& sink) { sink(bytes); });
}

// The sink does not own the descriptor and never closes it; the caller keeps it open for as long
// as the sink is used.
TextSink DescriptorSink(int fd) {
  return [fd](std::string_view block) { WriteAll(fd, block); };
}

}  // namespace cimtekercs::interchange
