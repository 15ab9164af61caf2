// The text codec between the records' 8-bit texts and the Unicode texts of the windows (UTF-8).
#pragma once

#include <string>
#include <string_view>

namespace cimtekercs::ansitext {

// Every byte has a character (Windows-1252; its five unassigned bytes keep their code points), so any
// stored text survives a round trip.
std::string ToUtf8(std::string_view bytes);

// Windows-1252, writing ő Ő ű Ű as the bytes of ô Ô û Û; any other letter outside the code page
// becomes its base letter when it has one, everything else "?". Broken UTF-8 becomes "?" as well.
std::string FromUtf8(std::string_view utf8);

}  // namespace cimtekercs::ansitext
