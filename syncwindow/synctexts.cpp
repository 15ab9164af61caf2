/*
 * Checks, in order, that the book keeps vCard extras and that it has a file, and returns the
 * reason for the first check that fails.
 */
#include "syncwindow/synctexts.h"

namespace cimtekercs::syncwindow {

std::optional<QString> WhyBookCannotSync(const TAdatlapLista& book) {
  if (!book.KeepsExtras()) {
    return QStringLiteral(
        "Egy .cir címtekercs nem szinkronizálható: előbb mentse vCard címtekercsként (File ▸ "
        "Save As..., .vcf)");
  }
  if (!book.FileOpen()) {
    return QStringLiteral(
        "A címtekercsnek még nincs file-ja: előbb mentse vCard címtekercsként (File ▸ Save "
        "As..., .vcf)");
  }
  return std::nullopt;
}

}  // namespace cimtekercs::syncwindow
