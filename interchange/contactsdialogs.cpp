/*
 * Qt dialogs for importing contacts and exporting a book. AskContactsToImport asks for a file,
 * takes the format from the chosen filter and reads the whole file. It then runs the vCard or CSV
 * reader and shows an ImportError as a message. ShowImportReport shows a result's summary and
 * details, and ExportBook writes the book as vCard 3.0, vCard 4.0 or CSV through WriteExportFile.
 */
#include "interchange/contactsdialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <stdexcept>

#include "interchange/contactfile.h"
#include "interchange/contactio.h"
#include "interchange/csvwriter.h"
#include "interchange/importerror.h"
#include "interchange/vcardbook.h"
#include "interchange/vcardreader.h"
#include "interchange/vcardwriter.h"
#include "phonebook/newfile.h"
#include "widgets/dialogs.h"

namespace cimtekercs::interchange {
namespace {

// The filter texts are also compared with the filter the dialog returns, so each must stay
// distinct.
const QString kContactFiles = QStringLiteral("Névjegyek (*.vcf *.vcard *.csv *.txt)");
const QString kVCardFiles = QStringLiteral("vCard (*.vcf *.vcard)");
const QString kCsvFiles = QStringLiteral("CSV (*.csv *.txt)");
const QString kAnyFile = QStringLiteral("Minden file (*)");

const QString kVCard3 = QStringLiteral("vCard 3.0 (*.vcf)");
const QString kVCard4 = QStringLiteral("vCard 4.0 (*.vcf)");
const QString kCsv = QStringLiteral("CSV, pontosvesszővel tagolt (*.csv)");

// The name in the local 8-bit file name encoding, as the system calls take it.
std::string LocalPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

}  // namespace

std::optional<ImportResult> AskContactsToImport(QWidget* parent, bool whole_cards) {
  const auto choice =
      TDialogs::AskFile(parent, false, QStringLiteral("Importálás"),
                        {kContactFiles, kVCardFiles, kCsvFiles, kAnyFile}, QString());
  if (!choice) return std::nullopt;
  // The contact-file and any-file filters leave the format unset, so it is guessed from the
  // content.
  std::optional<ContactFormat> format;
  if (choice->filter == kVCardFiles) format = ContactFormat::VCard;
  if (choice->filter == kCsvFiles) format = ContactFormat::Csv;
  // Outside the try: a TIOError from reading is not caught here but passed on to the caller.
  const std::string bytes = ReadWholeFile(LocalPath(choice->name));
  try {
    if (whole_cards) return ReadContactFileAsCards(bytes, format);
    return ReadContactFile(bytes, format);
  } catch (const ImportError& error) {
    TDialogs::Message(parent, QMessageBox::Critical, QStringLiteral("Hiba"),
                      QString::fromUtf8(error.what()) + QStringLiteral("."), QMessageBox::Ok);
    return std::nullopt;
  }
}

void ShowImportReport(QWidget* parent, const ImportResult& result, const QStringList& more) {
  QString summary = QString::fromUtf8(result.Summary());
  // The first of `more` joins the summary; the rest come before the result's own details.
  if (!more.isEmpty()) summary += "\n" + more.front();
  QStringList details = more.mid(1);
  for (const auto& line : result.Details()) details.append(QString::fromUtf8(line));
  const QString title = QStringLiteral("Információ");
  if (TDialogs::Scripted()) {
    // The script logs one text: the summary, then the details line by line.
    TDialogs::Message(parent, QMessageBox::Information, title,
                      details.isEmpty() ? summary : summary + "\n" + details.join("\n"),
                      QMessageBox::Ok);
    return;
  }
  QMessageBox box(QMessageBox::Information, title, summary, QMessageBox::Ok, parent);
  // Plain text, so a name from the file that looks like markup is shown as written.
  box.setTextFormat(Qt::PlainText);
  if (!details.isEmpty()) box.setDetailedText(details.join("\n"));
  box.exec();
}

void ExportBook(QWidget* parent, const TAdatlapLista& book) {
  const auto choice = TDialogs::AskFile(parent, true, QStringLiteral("Exportálás"),
                                        {kVCard3, kVCard4, kCsv}, QStringLiteral("vcf"));
  if (!choice) return;
  const bool csv = choice->filter == kCsv;
  QString name = choice->name;
  // A name with no suffix gets the format's: "lista" becomes "lista.csv" for CSV, while
  // "lista.txt" is kept as given.
  if (QFileInfo(name).suffix().isEmpty()) name += csv ? ".csv" : ".vcf";
  const std::string path = LocalPath(name);
  // Both the path the book is bound to and any path leading to the same file are refused, so the
  // export is not written over the book's own file.
  if (book.IsBoundTo(path) || (!book.FileName().empty() && IsSameFile(path, book.FileName()))) {
    throw std::runtime_error("Az export nem kerülhet a címtekercs fájljának helyére");
  }
  // Any choice but vCard 4.0 writes 3.0.
  const VCardVersion version = choice->filter == kVCard4 ? VCardVersion::V4 : VCardVersion::V3;
  const StoreRecordSource records(book.Records());
  WriteExportFile(
      path,
      [&](const TextSink& sink) {
        if (csv) return WriteCsv(records, kDefaultCsvSeparator, sink);
        // When the book keeps extras or holds any, cards are written whole by the vCard book
        // writer; otherwise only the records' fields are written.
        if (book.KeepsExtras() || book.AllExtras().Any()) {
          // Every property of every card, in 4.0's forms for vCard 4.0.
          return WriteVCardBook(StoreRecordSource(book.Records(), &book.AllExtras()),
                                version == VCardVersion::V4, sink);
        }
        WriteVCards(records, version, sink);
      },
      book.CopyMode());
}

}  // namespace cimtekercs::interchange
