// Where a printout of a book goes when the user prints it to a file.
#pragma once

#include <string>

namespace cimtekercs {

// The book's own name with ".pdf" in place of its extension, in the book's folder
// ("/home/anna/ismerosok.cir" gives "/home/anna/ismerosok.pdf"); empty for a book without a file.
std::string PdfBesideBook(const std::string& book_path);

}  // namespace cimtekercs
