// A new file that takes its place at a path only once it is complete: the full save's new book,
// a new book's first write, a printed PDF.
#pragma once

#include <sys/stat.h>

#include <string>

#include "phonebook/recordfile.h"

namespace cimtekercs {

// Whether the two paths name one existing file, by whatever names or links lead to it.
bool IsSameFile(const std::string& a, const std::string& b);

// The path with its symbolic links followed, to the file that writing through it reaches: a link
// to a file not made yet gives the path the file will have. A path that is no link stays as it is.
std::string ResolvedPath(const std::string& path);

class TNewFile {
 public:
  // Makes the new file in the folder of `target` (a path with its links resolved), locked
  // (booklock.h). Where the file system allows it has no name until Commit, so a writer killed
  // on the way leaves nothing behind; elsewhere it has a short hidden name beside the target
  // (".NAME~XXXXXX", NAME cut to fit), and the next new file for the same target removes such
  // files that no living writer holds. With `like` it takes that file's permission bits and,
  // where allowed, its owner; without, the bits `mode` less the umask (CopyModeOf for a file
  // made from a book). Throws TIOError with the system's reason: no space or inode left
  // (kDiskFull), no descriptor (kTooManyOpenFiles), a name too long (kInvalidFilename), a folder
  // that takes no new file (kFileAccessDenied).
  explicit TNewFile(std::string target, const struct stat* like = nullptr, mode_t mode = 0666);
  // An uncommitted file is thrown away.
  ~TNewFile();
  TNewFile(const TNewFile&) = delete;
  TNewFile& operator=(const TNewFile&) = delete;

  RecordFile& File() { return file_; }
  // Puts the complete file at the target: in place of what is there with `replace`; otherwise only
  // where nothing is, else TIOError(EEXIST) and the file is kept for another try. Throws TIOError.
  void Commit(bool replace);
  // The committed file, still open and locked.
  RecordFile Release() { return std::move(file_); }

  // For tests: the next `count` new files cannot be made, failing with `error` (0: none fail);
  // `named_only` makes every new file the named way, as on a file system without unnamed files.
  static void SetFaultsForTest(int error, int count, bool named_only);

 private:
  void Discard() noexcept;

  std::string target_;
  std::string folder_;
  std::string temp_path_;  // the hidden name, while the file has one
  RecordFile file_;
  bool unnamed_ = false;
  bool committed_ = false;
};

// The permission bits for a new file made from the book at `path` (a copy under another name, an
// export, a restored version): the book's read and write bits, so that a private book gives private
// copies; the umask is taken off as for any new file. 0666 when the book cannot be looked at.
mode_t CopyModeOf(const std::string& path);

// Throws the TIOError that making a new file at `path` would meet, without making one: a folder that
// is missing or takes no new file, a name too long, a folder's own name.
void CheckCanCreate(const std::string& path);

}  // namespace cimtekercs
