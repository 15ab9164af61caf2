// Byte-wise folding of search texts: accent replacement, ASCII lowering, and their 256-byte tables.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace cimtekercs {

// Maps every byte to the byte it is compared as. Folding never changes a text's length.
using TFoldTable = std::array<unsigned char, 256>;

// The table of NormaliseText for one pair of options: accents first, then the lowering, in one
// step.
const TFoldTable& NormaliseTable(bool replace_accents, bool case_sensitive);

// Replaces the accented vowels of the search's table by their ASCII letters; other bytes stay.
std::string FoldAccents(std::string_view text);
// Lowers A..Z only; bytes from 0x80 up are never touched.
std::string LowerAscii(std::string_view text);
// FoldAccents when replace_accents, then LowerAscii unless case_sensitive.
std::string NormaliseText(std::string_view text, bool replace_accents, bool case_sensitive);
// The same through a table chosen once by the caller.
std::string NormaliseText(std::string_view text, const TFoldTable& table);

}  // namespace cimtekercs
