/*
 * Writes records as rows of the program's own CSV columns: a byte order mark and the headings
 * first, then one row per record, every field passed through AppendCsvField. Each record becomes a
 * Contact; where the source has extras for it, the whole texts they keep replace the record's cut
 * ones before the row is written. The streaming WriteCsv hands its text to the sink in blocks
 * through PassOn, and the string WriteCsv gathers those blocks into one text.
 */
#include "interchange/csvwriter.h"

#include "interchange/contactrecord.h"
#include "interchange/csvcolumns.h"
#include "interchange/csvtext.h"
#include "phonebook/extras.h"
#include "phonebook/hugepages.h"

namespace cimtekercs::interchange {

void AppendCsvHeadings(std::string& out, char separator) {
  bool first = true;
  for (const auto& heading : OwnColumnHeadings()) {
    if (!first) out += separator;
    first = false;
    AppendCsvField(out, heading, separator);
  }
  out += "\r\n";
}

namespace {

// The nine texts, then every tel, email and web slot in turn; the headings come from a separate
// list, so this order must follow OwnColumnHeadings.
void AppendRow(std::string& out, const Contact& c, char separator) {
  bool first = true;
  const auto field = [&](const std::string& text) {
    if (!first) out += separator;
    first = false;
    AppendCsvField(out, text, separator);
  };
  for (const std::string* text :
       {&c.vnev, &c.knev, &c.tartalek, &c.enev, &c.orszag, &c.varos, &c.irsz, &c.utca, &c.hazsz}) {
    field(*text);
  }
  for (const auto* list : {&c.tel, &c.email, &c.web}) {
    for (const auto& text : *list) field(text);
  }
  out += "\r\n";
}

// The field of number `field` (in record order, slots by number) in the contact.
std::string& ContactField(Contact& c, std::uint8_t field) {
  std::string* const texts[] = {&c.vnev,   &c.knev,  &c.tartalek, &c.enev, &c.orszag,
                                &c.varos,  &c.irsz,  &c.utca,     &c.hazsz};
  // Numbers below kFieldTel pick one of the nine texts; later ones index the tel, email and web
  // slots, e.g. kFieldTel + 1 gives c.tel[1].
  if (field < kFieldTel) return *texts[field];
  if (field < kFieldEmail) return c.tel[field - kFieldTel];
  if (field < kFieldWeb) return c.email[field - kFieldEmail];
  return c.web[field - kFieldWeb];
}

}  // namespace

void AppendCsvRow(std::string& out, const TAdatlap& record, char separator) {
  AppendRow(out, RecordToContact(record), separator);
}

void WriteCsv(const RecordSource& records, char separator, const TextSink& sink) {
  std::string out = "\xEF\xBB\xBF";
  // A block plus room for a row, since PassOn empties the text once it reaches kTextBlock.
  out.reserve(kTextBlock + 4096);
  AppendCsvHeadings(out, separator);
  Contact contact;
  records.ForEachRun(0, false, [&](const TAdatlap* first, std::size_t count, std::size_t index) {
    for (std::size_t i = 0; i < count; ++i) {
      RecordToContact(first[i], contact);
      // A vCard book's whole texts, where the record still holds their cut.
      if (const TExtras* e = records.ExtrasAt(index + i)) {
        for (const TWholeText& w : e->whole) {
          // Numbers at or past kFieldCount are skipped, because ContactField indexes without a
          // bounds check.
          if (w.field < kFieldCount) ContactField(contact, w.field) = FieldTextOf(first[i], e, w.field);
        }
      }
      AppendRow(out, contact, separator);
      // Passes the text on only once it holds a whole block.
      PassOn(out, sink);
    }
    return true;
  });
  // Flushes whatever is left.
  PassOn(out, sink, /*last=*/true);
}

std::string WriteCsv(const RecordStore& records, char separator) {
  std::string out;
  // Room for long rows: pages of it never written cost nothing.
  ReserveWithHugePages(out, records.Size() * 384);
  WriteCsv(StoreRecordSource(records), separator,
           [&out](std::string_view block) { out.append(block); });
  return out;
}

}  // namespace cimtekercs::interchange
