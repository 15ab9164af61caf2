// The text codec between the records' 8-bit texts and the Unicode texts of the windows (UTF-8).
#pragma once

#include <string>
#include <string_view>

namespace cimtekercs::ansitext {

// Every byte has a character, so any stored text survives a round trip: Windows-1252, except that
// 0xF4 0xD4 0xFB 0xDB are the program's ő Ő ű Ű; the code page's five unassigned bytes keep their code
// points.
std::string ToUtf8(std::string_view bytes);
// The same into `out`, which keeps its room from one text to the next.
void ToUtf8(std::string_view bytes, std::string& out);

// Windows-1252, writing ő Ő ű Ű (and ô Ô û Û alike) as 0xF4 0xD4 0xFB 0xDB; any other letter outside
// the code page becomes its base letter when it has one, everything else "?". Broken UTF-8 becomes "?"
// as well.
std::string FromUtf8(std::string_view utf8);
// The same into `out`, which keeps its room from one text to the next.
void FromUtf8(std::string_view utf8, std::string& out);

}  // namespace cimtekercs::ansitext
