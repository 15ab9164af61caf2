// Standard output for many lines: gathered in a large buffer, written in big blocks, every write
// checked.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace cimtekercs::cli {

// Standard output could not be written: main reports the error's text and exits with the
// command's failure status, however much had been printed.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LineOutput {
 public:
  LineOutput() = default;
  LineOutput(const LineOutput&) = delete;
  LineOutput& operator=(const LineOutput&) = delete;
  // Writes what is left; a failure here is kept for FinishOutput.
  ~LineOutput();

  // Adds `text` and a line end. Throws OutputError once a write has failed.
  void Line(std::string_view text);
  // Throws OutputError when the write fails.
  void Flush();

 private:
  std::string buffer_;
};

// Flushes and closes standard output at the end of a command; throws OutputError when that fails
// or when any write to it failed before.
void FinishOutput();

}  // namespace cimtekercs::cli
