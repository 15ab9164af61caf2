// The Hungarian order of people by name: collation keys over surname, given name and prefixes.
#pragma once

#include <memory>
#include <string>

#include "phonebook/adatlap.h"

namespace cimtekercs {

// Digraphs are letters of their own (c < cs, dz < dzs, g < gy, ...), accents count only between
// names with the same letters, and case only after that. The stored bytes are decoded by the
// program's codec first, so 0xF4 is ő, not ô.
class TNameCollator {
 public:
  // Throws std::runtime_error when the system's collation data has no Hungarian order.
  TNameCollator();
  ~TNameCollator();
  TNameCollator(const TNameCollator&) = delete;
  TNameCollator& operator=(const TNameCollator&) = delete;

  // Appends the record's key to `out` and returns its length. Keys compared byte by byte as
  // unsigned (std::string's compare, memcmp) give the order: surname first, then given name, then
  // prefixes, letters on every name before accents, accents before case.
  std::size_t AppendKey(const TAdatlap& record, std::string& out) const;
  std::string Key(const TAdatlap& record) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cimtekercs
