/*
 * An undoable "Nem ugyanaz" for books keeping extras: Apply and Revert both swap each listed
 * record's extras with the book's, so each call undoes the one before.
 */
#include "duplicates/keepapartcommand.h"

namespace cimtekercs::duplicates {

TKeepApartCommand::TKeepApartCommand(TCimtekercs_form& form,
                                     std::vector<std::pair<std::size_t, ExtrasPtr>> cards)
    : TBookCommand(form, QStringLiteral("Nem ugyanaz")), cards_(std::move(cards)) {}

void TKeepApartCommand::Swap(TAdatlapLista& book) {
  // After a swap cards_ holds the replaced extras, ready for the opposite step.
  for (auto& [index, extras] : cards_) extras = book.ReplaceExtras(index, extras);
}

std::optional<std::size_t> TKeepApartCommand::Apply(TAdatlapLista& book) {
  Swap(book);
  return std::nullopt;
}

std::optional<std::size_t> TKeepApartCommand::Revert(TAdatlapLista& book) {
  Swap(book);
  return std::nullopt;
}

}  // namespace cimtekercs::duplicates
