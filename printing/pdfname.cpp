#include "printing/pdfname.h"

#include <filesystem>

namespace cimtekercs {

std::string PdfBesideBook(const std::string& book_path) {
  if (book_path.empty()) return {};
  std::filesystem::path pdf(book_path);
  // A name that is all extension (".cir") keeps it as its stem, as the file manager shows it.
  if (pdf.filename().empty()) return {};
  pdf.replace_extension(".pdf");
  return pdf.string();
}

}  // namespace cimtekercs
