#include "phonebook/newfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>

#include "phonebook/ioerror.h"

namespace cimtekercs {

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first{};
  struct stat second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

namespace {

struct Faults {
  int error = 0;
  int count = 0;
  bool named_only = false;
};

Faults& TheFaults() {
  static Faults faults;
  return faults;
}

constexpr std::size_t kRandomChars = 6;

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The hidden name without its random characters: "." and the target's name, cut at a character
// boundary so that the whole name fits the folder's limit, and "~".
std::string HiddenPrefix(const std::string& folder, const std::string& name) {
  long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (longest <= 0) longest = NAME_MAX;
  const std::size_t overhead = 2 + kRandomChars;
  const std::size_t room =
      static_cast<std::size_t>(longest) > overhead ? static_cast<std::size_t>(longest) - overhead : 0;
  std::size_t cut = std::min(name.size(), room);
  while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return "." + name.substr(0, cut) + "~";
}

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsHiddenName(const std::string& entry, const std::string& prefix) {
  if (entry.size() != prefix.size() + kRandomChars || entry.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                     IsAsciiAlnum);
}

std::string RandomChars() {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 generator{std::random_device{}()};
  std::string out;
  for (std::size_t i = 0; i < kRandomChars; ++i) out += kChars[generator() % (sizeof kChars - 1)];
  return out;
}

// Hidden new files of the same target whose writers are gone (a writer holds its file's lock
// until it ends) are removed. Best effort: what cannot be looked at stays.
void RemoveLeftovers(const std::string& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dir_fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsHiddenName(entry->d_name, prefix)) continue;
    const int fd = ::openat(dir_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened{};
    struct stat named{};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dir_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      ::unlinkat(dir_fd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

// An unnamed file gets its name through /proc.
bool CanNameUnnamedFiles() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the data itself is already on disk
  ::close(fd);
}

}  // namespace

std::string ResolvedPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  // A dangling link: the file is made where it points, as writing through it would.
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(at.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) return at;
    std::string next(target, static_cast<std::size_t>(n));
    at = next.front() == '/' ? next : FolderOf(at) + "/" + next;
  }
  return at;
}

void TNewFile::SetFaultsForTest(int error, int count, bool named_only) {
  TheFaults() = Faults{error, count, named_only};
}

TNewFile::TNewFile(std::string target, const struct stat* like, mode_t mode)
    : target_(std::move(target)), folder_(FolderOf(target_)) {
  // Never more open while it is written than it will be: a named new file can be opened by others
  // from the moment it appears.
  const mode_t create = (like != nullptr ? like->st_mode : mode) & 0666;
  Faults& faults = TheFaults();
  if (faults.count > 0 && faults.error != 0) {
    --faults.count;
    throw TIOError::FromErrno(faults.error);
  }
  const std::string prefix = HiddenPrefix(folder_, NameOf(target_));
  RemoveLeftovers(folder_, prefix);

  int fd = -1;
  if (!faults.named_only && CanNameUnnamedFiles()) {
    do {
      fd = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, create);
    } while (fd < 0 && errno == EINTR);
    // Without unnamed files on this file system (or kernel) the file gets a hidden name.
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      throw TIOError::FromErrno(errno);
    }
    unnamed_ = fd >= 0;
  }
  for (int attempt = 0; fd < 0; ++attempt) {
    const std::string path = folder_ + "/" + prefix + RandomChars();
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, create);
    if (fd >= 0) {
      temp_path_ = path;
    } else if ((errno != EEXIST && errno != EINTR) || attempt > 100) {
      throw TIOError::FromErrno(errno);
    }
  }
  file_ = RecordFile::Adopt(fd);
  file_.TryLock();
  if (like != nullptr) {
    ::fchmod(fd, like->st_mode & 07777);
    if (::fchown(fd, like->st_uid, like->st_gid) != 0) {
      // Keeping the owner needs privileges we may not have; the bits above are what matters.
    }
  }
}

mode_t CopyModeOf(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0666 : 0666;
}

void CheckCanCreate(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string name = NameOf(path);
  if (name.empty() || name == "." || name == "..") throw TIOError::FromErrno(EISDIR);
  struct stat st{};
  if (::stat(folder.c_str(), &st) != 0) throw TIOError::FromErrno(errno);
  if (!S_ISDIR(st.st_mode)) throw TIOError::FromErrno(ENOTDIR);
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    throw TIOError::FromErrno(errno);
  }
  long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (longest <= 0) longest = NAME_MAX;
  if (name.size() > static_cast<std::size_t>(longest)) throw TIOError::FromErrno(ENAMETOOLONG);
}

TNewFile::~TNewFile() { Discard(); }

void TNewFile::Discard() noexcept {
  if (!committed_ && !temp_path_.empty()) ::unlink(temp_path_.c_str());
  temp_path_.clear();
}

void TNewFile::Commit(bool replace) {
  if (unnamed_) {
    const std::string proc = ProcPath(file_.Descriptor());
    if (!replace) {
      // Linking never replaces: the file appears whole at the target, or not at all.
      if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        throw TIOError::FromErrno(errno);
      }
      committed_ = true;
      SyncFolder(folder_);
      return;
    }
    // Only a named file can be renamed over the target.
    const std::string prefix = HiddenPrefix(folder_, NameOf(target_));
    for (int attempt = 0; temp_path_.empty(); ++attempt) {
      const std::string path = folder_ + "/" + prefix + RandomChars();
      if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temp_path_ = path;
      } else if (errno != EEXIST || attempt > 100) {
        throw TIOError::FromErrno(errno);
      }
    }
    unnamed_ = false;
  }
  if (replace) {
    if (::rename(temp_path_.c_str(), target_.c_str()) != 0) throw TIOError::FromErrno(errno);
  } else if (::renameat2(AT_FDCWD, temp_path_.c_str(), AT_FDCWD, target_.c_str(),
                         RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) throw TIOError::FromErrno(errno);
    // No such rename here: a link never replaces either.
    if (::link(temp_path_.c_str(), target_.c_str()) != 0) throw TIOError::FromErrno(errno);
    ::unlink(temp_path_.c_str());
  }
  committed_ = true;
  temp_path_.clear();
  SyncFolder(folder_);
}

}  // namespace cimtekercs
