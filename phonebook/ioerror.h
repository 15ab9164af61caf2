// The one failure type of file input and output: an error number and its fixed text.
#pragma once

#include <stdexcept>
#include <string>

namespace cimtekercs {

enum IoErrorCode : int {
  kFileNotFound = 2,
  kInvalidFilename = 3,
  kTooManyOpenFiles = 4,
  kFileAccessDenied = 5,
  // Another writer holds the book's lock (the number of a sharing violation).
  kFileInUse = 32,
  kReadBeyondEnd = 100,
  kDiskFull = 101,
  kInvalidNumericInput = 106,
  kOutOfMemory = 203,
  // The book's file changed on disk since the document read it (another program wrote it).
  kFileChangedOnDisk = 300,
};

class TIOError : public std::runtime_error {
 public:
  explicit TIOError(int code);
  TIOError(int code, const std::string& text);
  int Code() const { return code_; }

  // The text the program shows for an error number ("File not found", "I/O error 13", ...).
  static std::string TextFor(int code);
  // Maps a system error number to the program's error numbers.
  static TIOError FromErrno(int err);

 private:
  int code_;
};

// The book is held by another writer (see booklock.h): "File in use by another program".
class TBookInUse : public TIOError {
 public:
  TBookInUse() : TIOError(kFileInUse) {}
};

// A write was refused because the book's file is no longer the one the document read or last wrote:
// another program (a sync, an editor) changed or replaced it. The document is left as it was.
class TBookChangedOnDisk : public TIOError {
 public:
  TBookChangedOnDisk()
      : TIOError(kFileChangedOnDisk, "A címtekercs file-ját egy másik program megváltoztatta") {}
};

}  // namespace cimtekercs
