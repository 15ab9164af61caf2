// The program's version text, shown in the main window's caption and in the about box.
#pragma once

namespace cimtekercs {

inline constexpr const char* VersionText = "0.5";

}  // namespace cimtekercs
