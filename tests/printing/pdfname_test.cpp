/*
 * Checks that PdfBesideBook names the PDF that goes beside a book: the same folder and name, with
 * the book's last extension swapped for .pdf.
 */
#include "printing/pdfname.h"

#include <gtest/gtest.h>

namespace cimtekercs {
namespace {

TEST(PdfBesideBook, TakesTheBooksNameAndFolder) {
  // A leading dot or a dot in a folder name is not an extension, so ".cir" gains ".pdf". An empty
  // path or a bare folder gives "".
  const std::pair<const char*, const char*> cases[] = {
      {"/home/anna/ismerosok.cir", "/home/anna/ismerosok.pdf"},
      {"/home/anna/ISMEROSOK.CIR", "/home/anna/ISMEROSOK.pdf"},
      {"/home/anna/telefon", "/home/anna/telefon.pdf"},
      {"/home/anna/a.b.cir", "/home/anna/a.b.pdf"},
      {"/home/anna.d/konyv", "/home/anna.d/konyv.pdf"},
      {"/home/anna/.cir", "/home/anna/.cir.pdf"},
      {"relative/ismerosok.cir", "relative/ismerosok.pdf"},
      {"/home/anna/Címtekercs ő.cir", "/home/anna/Címtekercs ő.pdf"},
      {"", ""},
      {"/home/anna/", ""},
  };
  for (const auto& [book, pdf] : cases) EXPECT_EQ(PdfBesideBook(book), pdf) << book;
}

}  // namespace
}  // namespace cimtekercs
