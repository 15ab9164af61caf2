// A contact file that cannot be read at all: not vCard or CSV, empty, or without known headings.
#pragma once

#include <stdexcept>

namespace cimtekercs::interchange {

class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace cimtekercs::interchange
