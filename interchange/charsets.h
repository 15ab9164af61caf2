// The character sets contact files come in, turned into UTF-8 without any toolkit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cimtekercs::interchange {

enum class Charset { Utf8, Latin1, Latin2, Windows1250, Windows1252 };

// By its registered name or a common alias, case-insensitive ("ISO-8859-2", "cp1250", "utf8", ...);
// none for a set this program does not read.
std::optional<Charset> CharsetByName(std::string_view name);

// The bytes as UTF-8. A broken UTF-8 sequence becomes one U+FFFD (utf8.h says how far it reaches).
std::string ToUtf8(std::string_view bytes, Charset charset);

bool IsValidUtf8(std::string_view bytes);

// A UTF-8 byte order mark at the start, if any, taken off.
std::string_view WithoutBom(std::string_view bytes);

}  // namespace cimtekercs::interchange
