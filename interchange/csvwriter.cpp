#include "interchange/csvwriter.h"

#include "interchange/contactrecord.h"
#include "interchange/csvcolumns.h"
#include "interchange/csvtext.h"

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

void AppendCsvRow(std::string& out, const TAdatlap& record, char separator) {
  const Contact c = RecordToContact(record);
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

std::string WriteCsv(const RecordStore& records, char separator) {
  std::string out = "\xEF\xBB\xBF";
  out.reserve(records.Size() * 120);
  AppendCsvHeadings(out, separator);
  records.ForEachRun([&](const TAdatlap* first, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) AppendCsvRow(out, first[i], separator);
  });
  return out;
}

}  // namespace cimtekercs::interchange
