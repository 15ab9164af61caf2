// What the user is told of a book that opened only as far as it reads (a vCard book with damage):
// how many people were read, what was skipped, and that the file is not written over.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace cimtekercs::booktexts {

inline constexpr const char* kDamagedBookCaption = "Sérült címtekercs";
// The skipped things named one a line; further ones are counted.
inline constexpr std::size_t kDamageLinesShown = 10;

// `read` people were read; `skipped` names what was not (the storage's words, one each).
std::string DamagedBookText(std::size_t read, const std::vector<std::string>& skipped);

}  // namespace cimtekercs::booktexts
