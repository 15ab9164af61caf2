#include "cli/lineoutput.h"

#include <cstdio>

namespace cimtekercs::cli {

void LineOutput::Line(std::string_view text) {
  buffer_ += text;
  buffer_ += '\n';
  if (buffer_.size() >= (1u << 20)) Flush();
}

void LineOutput::Flush() {
  std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
  std::fflush(stdout);
  buffer_.clear();
}

}  // namespace cimtekercs::cli
