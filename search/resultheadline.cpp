/*
 * Builds the texts shown above a results list. A quick search's headline quotes the typed text and
 * lists the searched field names. A detailed search's headline shows the letters of its first row.
 */
#include "search/resultheadline.h"

#include <utility>

namespace cimtekercs {

TResultHeadline QuickResultHeadline(std::string_view typed, const TKeresesiMezok& fields) {
  TResultHeadline texts;
  texts.headline = "A \"";
  texts.headline += typed;
  texts.headline += "\" szóminta előfordulása az alábbi keresési mezőkben:";
  texts.fieldsCaption = "Keresési mezők:";
  // Whole fields are named here ("Telefon"), not the slots of the rows ("Telefon/3").
  const std::pair<bool, const char*> names[] = {
      {fields.vnev, "Vezetéknév"}, {fields.knev, "Keresztnév"}, {fields.varos, "Város"},
      {fields.utca, "Utca"},       {fields.tel, "Telefon"},     {fields.email, "email"},
      {fields.web, "WEB"},         {fields.megjegyzes, "Megjegyzés"}};
  // Names are joined with ", " in the table's order: vnev and tel chosen give "Vezetéknév,
  // Telefon".
  for (const auto& [searched, name] : names) {
    if (!searched) continue;
    if (!texts.fields.empty()) texts.fields += ", ";
    texts.fields += name;
  }
  return texts;
}

TResultHeadline DetailedResultHeadline(const std::vector<TTalalat>& rows) {
  TResultHeadline texts;
  texts.headline = "A részletes keresés eredménye:";
  texts.fieldsCaption = "Keresési mezők (rövidítve, kezdőbetűvel):";
  // Every row of a detailed run carries the same letters string, so the first row speaks for all.
  if (!rows.empty()) texts.fields = rows.front().FieldLabel;
  return texts;
}

}  // namespace cimtekercs
