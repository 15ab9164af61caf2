#include "phonebook/damagedbook.h"

namespace cimtekercs::booktexts {

std::string DamagedBookText(std::size_t read, const std::vector<std::string>& skipped) {
  std::string text = read == 0 ? std::string("A file sérült, egy személy sem olvasható belőle.")
                               : "A file sérült, csak részben olvasható: " + std::to_string(read) +
                                     " személy beolvasva.";
  text += "\rKimaradt:";
  for (std::size_t i = 0; i < skipped.size() && i < kDamageLinesShown; ++i) {
    text += "\r" + skipped[i];
  }
  if (skipped.size() > kDamageLinesShown) {
    text += "\r... és még " + std::to_string(skipped.size() - kDamageLinesShown);
  }
  // The book is kept unbound: a save asks for a name and never replaces the damaged file.
  if (read > 0) text += "\rA file nem lesz felülírva: kérem mentse más néven !";
  return text;
}

}  // namespace cimtekercs::booktexts
