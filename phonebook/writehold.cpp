/*
 * Keeps one process-wide set of held files under a mutex, keyed by device and inode so that every
 * open file of the same book matches. HoldWrites adds and removes keys, and CheckWritesNotHeld
 * throws while a key is present. ShareHeldLock searches this process's descriptors for a
 * read-write one of the same file on which the flock can be taken at once, and returns a duplicate
 * of it.
 */
#include "phonebook/writehold.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

#include "phonebook/ioerror.h"

namespace cimtekercs {

namespace {

using TFileKey = std::pair<dev_t, ino_t>;

std::mutex& HeldMutex() {
  static std::mutex mutex;
  return mutex;
}

std::set<TFileKey>& Held() {
  static std::set<TFileKey> held;
  return held;
}

// A closed descriptor or a failed fstat gives no key, so holding and checking then do nothing.
bool KeyOf(int fd, TFileKey& key) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) return false;
  key = {st.st_dev, st.st_ino};
  return true;
}

}  // namespace

void HoldWrites(const RecordFile& file, bool held) {
  TFileKey key;
  if (!KeyOf(file.Descriptor(), key)) return;
  const std::lock_guard<std::mutex> lock(HeldMutex());
  if (held) {
    // A set keeps one entry per file: holding twice and releasing once frees it.
    Held().insert(key);
  } else {
    Held().erase(key);
  }
}

void CheckWritesNotHeld(const RecordFile& file) {
  TFileKey key;
  if (!KeyOf(file.Descriptor(), key)) return;
  const std::lock_guard<std::mutex> lock(HeldMutex());
  if (Held().count(key) > 0) throw TIOError(kFileInUse, kWritesHeldText);
}

RecordFile ShareHeldLock(const std::string& path) {
  struct stat book {};
  if (::stat(path.c_str(), &book) != 0) throw TIOError::FromErrno(errno);
  DIR* fds = ::opendir("/proc/self/fd");
  if (fds == nullptr) throw TIOError::FromErrno(errno);
  int found = -1;
  while (const dirent* entry = ::readdir(fds)) {
    const int fd = std::atoi(entry->d_name);
    struct stat st {};
    // Skips the dot entries, the directory's own descriptor, other files, and descriptors not
    // opened read-write.
    if (entry->d_name[0] == '.' || fd == ::dirfd(fds) || ::fstat(fd, &st) != 0 ||
        st.st_dev != book.st_dev || st.st_ino != book.st_ino ||
        (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDWR) {
      continue;
    }
    // The open file that holds the lock takes it again at once; another one of the same file
    // would wait for it.
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) continue;
    // This also succeeds where no open file holds the lock. The first read-write descriptor of the
    // book found then takes it.
    if (::flock(copy, LOCK_EX | LOCK_NB) == 0) {
      found = copy;
      break;
    }
    ::close(copy);
  }
  ::closedir(fds);
  // No descriptor of this book could take the lock without waiting.
  if (found < 0) throw TBookInUse();
  RecordFile shared = RecordFile::Adopt(found);
  // Taking the flock again on the same open file succeeds, so Locked() reports true.
  shared.TryLock();
  return shared;
}

}  // namespace cimtekercs
