// "Nem ugyanaz" in a vCard book as one step of a phone book window's undo stack: the cards of the
// pair name each other.
#pragma once

#include <utility>
#include <vector>

#include "bookwindow/bookcommands.h"
#include "phonebook/extras.h"

namespace cimtekercs::duplicates {

class TKeepApartCommand : public TBookCommand {
 public:
  // `cards`: each record's new extras (KeepApart).
  TKeepApartCommand(TCimtekercs_form& form, std::vector<std::pair<std::size_t, ExtrasPtr>> cards);

 protected:
  std::optional<std::size_t> Apply(TAdatlapLista& book) override;
  std::optional<std::size_t> Revert(TAdatlapLista& book) override;

 private:
  // Puts the other extras in; the ones taken out take their place in `cards_`.
  void Swap(TAdatlapLista& book);
  std::vector<std::pair<std::size_t, ExtrasPtr>> cards_;
};

}  // namespace cimtekercs::duplicates
