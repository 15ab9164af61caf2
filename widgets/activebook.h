// The phone book that the search windows work on: the active one, reached without knowing the frame.
#pragma once

#include <cstdint>

namespace cimtekercs {

class TAdatlapLista;

class TActiveBook {
 public:
  // The document of the phone book window that was active last; none once no such window is open.
  virtual const TAdatlapLista* ActiveDocument() const = 0;
  // Pages that window to record n (1-based) and shows it; nothing without one.
  virtual void ShowActiveRecord(std::int32_t n) = 0;

 protected:
  ~TActiveBook() = default;
};

}  // namespace cimtekercs
