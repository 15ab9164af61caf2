// Standard output for many lines: gathered in a large page-aligned buffer, written in big blocks,
// every write checked.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "phonebook/alignedbuffer.h"

namespace cimtekercs::cli {

// Standard output could not be written: main reports the error's text and exits with the
// command's failure status, however much had been printed.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LineOutput {
 public:
  LineOutput();
  LineOutput(const LineOutput&) = delete;
  LineOutput& operator=(const LineOutput&) = delete;
  // Writes what is left; a failure here is kept for FinishOutput.
  ~LineOutput();

  // Adds `text` and a line end. Throws OutputError once a write has failed.
  void Line(std::string_view text);
  // Room for up to `bytes` (at most kMostRoom) written in place: at least that much is free at the
  // returned address, and Commit adds what was written there. Throws OutputError as Line does.
  static constexpr std::size_t kMostRoom = std::size_t{1} << 16;
  char* Room(std::size_t bytes);
  void Commit(std::size_t bytes) { filled_ += bytes; }
  // Throws OutputError when the write fails.
  void Flush();

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 20;
  TAlignedBuffer buffer_;
  std::size_t filled_ = 0;
};

// Flushes and closes standard output at the end of a command; throws OutputError when that fails
// or when any write to it failed before.
void FinishOutput();

}  // namespace cimtekercs::cli
