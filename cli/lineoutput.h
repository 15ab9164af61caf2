// Standard output for many lines: gathered in a large buffer, written in big blocks.
#pragma once

#include <string>
#include <string_view>

namespace cimtekercs::cli {

class LineOutput {
 public:
  LineOutput() = default;
  LineOutput(const LineOutput&) = delete;
  LineOutput& operator=(const LineOutput&) = delete;
  ~LineOutput() { Flush(); }

  // Adds `text` and a line end.
  void Line(std::string_view text);
  void Flush();

 private:
  std::string buffer_;
};

}  // namespace cimtekercs::cli
