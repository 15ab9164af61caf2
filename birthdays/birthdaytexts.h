// The texts that the birthday list shows wherever it is shown: the window and the command line.
#pragma once

#include <string>

#include "birthdays/birthdaylist.h"

namespace cimtekercs::birthdays {

// Said instead of a list for a .cir book, which keeps no birthdays.
inline constexpr const char* kNoBirthdaysInCir =
    "A .cir címtekercs nem tárol születésnapot: mentse vCard címtekercsként (Save As ▸ "
    "vCard).";
// Said when no birthday falls in the window.
std::string NoneComingText(int days);
// "ma", "holnap", or "N nap múlva".
std::string WhenText(int days_ahead);

}  // namespace cimtekercs::birthdays
