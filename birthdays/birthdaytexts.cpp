/*
 * Builds the Hungarian texts of the birthday list: the empty-window message, where 0 days means
 * today only, and the relative day.
 */
#include "birthdays/birthdaytexts.h"

namespace cimtekercs::birthdays {

std::string NoneComingText(int days) {
  if (days == 0) return "Ma nincs születésnap.";
  return "A következő " + std::to_string(days) + " napban nincs születésnap.";
}

std::string WhenText(int days_ahead) {
  if (days_ahead == 0) return "ma";
  if (days_ahead == 1) return "holnap";
  return std::to_string(days_ahead) + " nap múlva";
}

}  // namespace cimtekercs::birthdays
