/*
 * Converts a test's UTF-8 field texts into a record whose fields hold ansitext bytes, and converts
 * such a record back into texts, so a round trip can be compared as two Texts values with ==.
 * RecordOf starts from a zeroed record and stores each encoded text, writing the three list fields
 * through StoreSlotList. TextsOf reads the lists back with ReadSlotList before decoding them.
 * PrintTo gives gtest a readable form of Texts for its failure messages.
 */
#include "tests/interchange/interchange_support.h"

#include "phonebook/ansitext.h"

namespace cimtekercs::testing {
namespace {

std::vector<std::string> Encoded(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const auto& t : texts) out.push_back(ansitext::FromUtf8(t));
  return out;
}

std::vector<std::string> Decoded(const std::vector<std::string>& bytes) {
  std::vector<std::string> out;
  for (const auto& b : bytes) out.push_back(ansitext::ToUtf8(b));
  return out;
}

}  // namespace

TAdatlap RecordOf(const Texts& t) {
  // Anything the texts do not fill stays as Zeroed left it.
  TAdatlap r = TAdatlap::Zeroed();
  r.vnev.Store(ansitext::FromUtf8(t.vnev));
  r.knev.Store(ansitext::FromUtf8(t.knev));
  r.enev.Store(ansitext::FromUtf8(t.enev));
  r.orszag.Store(ansitext::FromUtf8(t.orszag));
  r.varos.Store(ansitext::FromUtf8(t.varos));
  r.irsz.Store(ansitext::FromUtf8(t.irsz));
  r.utca.Store(ansitext::FromUtf8(t.utca));
  r.hazsz.Store(ansitext::FromUtf8(t.hazsz));
  StoreSlotList(r.tel, Encoded(t.tel));
  StoreSlotList(r.email, Encoded(t.email));
  StoreSlotList(r.web, Encoded(t.web));
  return r;
}

Texts TextsOf(const TAdatlap& r) {
  const auto text = [](const auto& field) { return ansitext::ToUtf8(field.View()); };
  return {text(r.vnev),
          text(r.knev),
          text(r.enev),
          text(r.orszag),
          text(r.varos),
          text(r.irsz),
          text(r.utca),
          text(r.hazsz),
          Decoded(ReadSlotList(r.tel)),
          Decoded(ReadSlotList(r.email)),
          Decoded(ReadSlotList(r.web))};
}

std::vector<Texts> TextsOf(const std::vector<TAdatlap>& records) {
  std::vector<Texts> out;
  for (const auto& r : records) out.push_back(TextsOf(r));
  return out;
}

void PrintTo(const Texts& t, std::ostream* out) {
  *out << "{" << t.vnev << "|" << t.knev << "|" << t.enev << "|" << t.orszag << "|" << t.varos
       << "|" << t.irsz << "|" << t.utca << "|" << t.hazsz;
  // The three lists follow the eight fields in the order of their members. Each list is printed in
  // brackets with a comma after every item, so an empty list prints as "[]" and an empty entry
  // shows as an extra comma.
  for (const auto* list : {&t.tel, &t.email, &t.web}) {
    *out << "|[";
    for (const auto& item : *list) *out << item << ",";
    *out << "]";
  }
  *out << "}";
}


}  // namespace cimtekercs::testing
