// The wrapper that a sync tool's single-file storage writes around a vCard book's cards:
// BEGIN:VADDRESSBOOK, the wrapper's own properties, the cards, END:VADDRESSBOOK. A book read inside
// it is written inside it again, so that the tool finds its file as it left it.
#pragma once

#include <string_view>

namespace cimtekercs::interchange {

inline constexpr std::string_view kWrapperName = "VADDRESSBOOK";
inline constexpr std::string_view kWrapperBegin = "BEGIN:VADDRESSBOOK\r\n";
inline constexpr std::string_view kWrapperEnd = "END:VADDRESSBOOK\r\n";

}  // namespace cimtekercs::interchange
