#include "cli/lineoutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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

void WriteOut(const char* bytes, std::size_t size) {
  if (failed_errno == 0 && size > 0) {
    errno = 0;
    if (std::fwrite(bytes, 1, size, stdout) != size || std::fflush(stdout) != 0) Fail(errno);
  }
}

}  // namespace

// Room for a whole block and the largest piece asked for behind it.
LineOutput::LineOutput() : buffer_(kBlock + kMostRoom) {}

LineOutput::~LineOutput() { WriteOut(buffer_.Data(), filled_); }

void LineOutput::Line(std::string_view text) {
  ThrowIfFailed();
  if (text.size() >= kMostRoom) {
    // A line longer than the room goes out on its own, after what came before it.
    Flush();
    WriteOut(text.data(), text.size());
    WriteOut("\n", 1);
    ThrowIfFailed();
    return;
  }
  char* at = Room(text.size() + 1);
  std::memcpy(at, text.data(), text.size());
  at[text.size()] = '\n';
  Commit(text.size() + 1);
}

char* LineOutput::Room(std::size_t bytes) {
  ThrowIfFailed();
  if (filled_ >= kBlock || filled_ + bytes > buffer_.Size()) Flush();
  return buffer_.Data() + filled_;
}

void LineOutput::Flush() {
  WriteOut(buffer_.Data(), filled_);
  filled_ = 0;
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
