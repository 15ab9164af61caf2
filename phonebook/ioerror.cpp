#include "phonebook/ioerror.h"

#include <cerrno>

namespace cimtekercs {

TIOError::TIOError(int code) : std::runtime_error(TextFor(code)), code_(code) {}

TIOError::TIOError(int code, const std::string& text) : std::runtime_error(text), code_(code) {}

std::string TIOError::TextFor(int code) {
  switch (code) {
    case kFileNotFound: return "File not found";
    case kInvalidFilename: return "Invalid filename";
    case kTooManyOpenFiles: return "Too many open files";
    case kFileAccessDenied: return "File access denied";
    case kFileInUse: return "File in use by another program";
    case kReadBeyondEnd: return "Read beyond end of file";
    case kDiskFull: return "Disk full";
    case kInvalidNumericInput: return "Invalid numeric input";
    case kOutOfMemory: return "Out of memory";
    default: return "I/O error " + std::to_string(code);
  }
}

TIOError TIOError::FromErrno(int err) {
  switch (err) {
    case ENOENT: return TIOError(kFileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR: return TIOError(kInvalidFilename);
    case EMFILE:
    case ENFILE: return TIOError(kTooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS: return TIOError(kFileAccessDenied);
    // A file-size limit stops a record from being written whole, just as a full disk does.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return TIOError(kDiskFull);
    case ENOMEM: return TIOError(kOutOfMemory);
    // A system number may coincide with one of ours (EIO is 5): it keeps the generic text.
    default: return TIOError(err, "I/O error " + std::to_string(err));
  }
}

}  // namespace cimtekercs
