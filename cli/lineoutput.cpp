#include "cli/lineoutput.h"

#include <cerrno>
#include <cstdio>

#include "phonebook/ioerror.h"

namespace cimtekercs::cli {
namespace {

// The first failure of standard output; every later write is dropped.
int failed_errno = 0;

void Fail(int err) {
  if (failed_errno == 0) failed_errno = err != 0 ? err : EIO;
}

void ThrowIfFailed() {
  if (failed_errno != 0) throw OutputError(TIOError::FromErrno(failed_errno).what());
}

void WriteOut(std::string& buffer) {
  if (failed_errno == 0 && !buffer.empty()) {
    errno = 0;
    if (std::fwrite(buffer.data(), 1, buffer.size(), stdout) != buffer.size() ||
        std::fflush(stdout) != 0) {
      Fail(errno);
    }
  }
  buffer.clear();
}

}  // namespace

LineOutput::~LineOutput() { WriteOut(buffer_); }

void LineOutput::Line(std::string_view text) {
  ThrowIfFailed();
  buffer_ += text;
  buffer_ += '\n';
  if (buffer_.size() >= (1u << 20)) Flush();
}

void LineOutput::Flush() {
  WriteOut(buffer_);
  ThrowIfFailed();
}

void FinishOutput() {
  errno = 0;
  if (std::fflush(stdout) != 0) Fail(errno);
  if (std::ferror(stdout)) Fail(EIO);
  // Some files report a failed write only when they are closed.
  errno = 0;
  if (std::fclose(stdout) != 0) Fail(errno);
  ThrowIfFailed();
}

}  // namespace cimtekercs::cli
