// One row of a search's result table, the table's header and the texts that end a run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace cimtekercs {

struct TTalalat {
  // The record's 1-based number in its list: what UgrasAdottSzamura takes.
  std::int32_t Index = 0;
  // Program text (UTF-8): the field's label ("Vezetéknév", "Telefon/3") or a detailed run's
  // letters.
  std::string FieldLabel;
  // Record bytes (Windows-1252), as stored: the field's text, or "vnev knev" for a detailed run.
  std::string FieldValue;
  // Record bytes: the record's "vnev knev", when the run was asked for names; else empty.
  std::string Name{};

  bool operator==(const TTalalat&) const = default;
};

inline constexpr int kTalalatColumns = 3;
inline constexpr std::array<const char*, kTalalatColumns> kTalalatHeader = {
    "Index", "Keresési mező", "A mező értéke"};
// The results window's fourth column, after the three above: whose the hit is.
inline constexpr int kTalalatNameColumn = 3;
inline constexpr const char* kTalalatNameHeader = "Név";

// The text a results table shows in `column` (0..3) of `row`, in UTF-8.
std::string TalalatCell(const TTalalat& row, int column);

// Shown, with the information icon, when a run yields no row.
inline constexpr const char* kNotFoundText =
    "Nem találtam a keresési feltételeknek megfelelő adatlapot !";
inline constexpr const char* kNotFoundTitle = "Információ";

}  // namespace cimtekercs
