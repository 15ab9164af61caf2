#include "interchange/contactrecord.h"

#include <cstring>
#include <string>

#include "phonebook/ansitext.h"

namespace cimtekercs::interchange {
namespace {

// Every character of the text has its own byte exactly when the code page holds each non-ASCII
// character: the codec writes an ASCII stand-in (base letter or "?") or nothing for the others.
bool EveryCharacterKept(std::string_view utf8, std::string_view bytes) {
  // A character is a lead byte, or a stray continuation byte of a broken sequence.
  std::size_t characters = 0;
  bool in_sequence = false;
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      in_sequence = false;
    } else if (b >= 0xC0) {
      in_sequence = true;
      ++characters;
    } else if (!in_sequence) {
      ++characters;
    }
  }
  std::size_t high_bytes = 0;
  for (const char c : bytes) high_bytes += static_cast<unsigned char>(c) >= 0x80;
  return high_bytes == characters;
}

class Storer {
 public:
  Storer(const Contact& contact, std::size_t number, std::vector<ImportNote>& notes)
      : number_(number), name_(DisplayName(contact)), notes_(notes) {}

  template <std::size_t N>
  void Field(ShortString<N>& field, const std::string& utf8, const std::string& label) {
    if (utf8.empty()) return;
    const std::string bytes = ansitext::FromUtf8(utf8);
    field.Store(bytes);
    const bool cut = bytes.size() > N;
    const bool kept = EveryCharacterKept(utf8, bytes);
    if (!cut && kept) return;
    Note(cut ? ImportNote::Kind::Cut : ImportNote::Kind::Replaced, label, utf8,
         ansitext::ToUtf8(field.View()));
  }

  template <std::size_t N, std::size_t Slots>
  void List(std::array<ShortString<N>, Slots>& slots, const std::vector<std::string>& entries,
            const char* label) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::string slot_label = label + std::to_string(i + 1);
      if (i < Slots) {
        Field(slots[i], entries[i], slot_label);
      } else if (!entries[i].empty()) {
        Note(ImportNote::Kind::Dropped, slot_label, entries[i], {});
      }
    }
  }

  void Dropped(const DroppedItem& item) {
    Note(ImportNote::Kind::Dropped, item.field, item.value, {});
  }

 private:
  void Note(ImportNote::Kind kind, const std::string& field, const std::string& value,
            std::string stored) {
    notes_.push_back({number_, name_, field, kind, value, std::move(stored)});
  }

  std::size_t number_;
  std::string name_;
  std::vector<ImportNote>& notes_;
};

}  // namespace

std::string DisplayName(const Contact& contact) {
  std::string name = contact.vnev;
  if (!contact.knev.empty()) name += (name.empty() ? "" : " ") + contact.knev;
  return name;
}

TAdatlap ContactToRecord(const Contact& contact, std::size_t number,
                         std::vector<ImportNote>& notes) {
  TAdatlap r = TAdatlap::Zeroed();
  Storer store(contact, number, notes);
  store.Field(r.vnev, contact.vnev, "Vezetéknév");
  store.Field(r.knev, contact.knev, "Keresztnév");
  store.Field(r.tartalek, contact.tartalek, "Tartalék");
  store.Field(r.enev, contact.enev, "Egyéb előtétek");
  store.Field(r.orszag, contact.orszag, "Ország");
  store.Field(r.varos, contact.varos, "Város");
  store.Field(r.irsz, contact.irsz, "Irányítószám");
  store.Field(r.utca, contact.utca, "Utca / tér");
  store.Field(r.hazsz, contact.hazsz, "Házszám");
  store.List(r.tel, contact.tel, "Telefon/");
  store.List(r.email, contact.email, "email/");
  store.List(r.web, contact.web, "WEB/");
  for (const auto& item : contact.dropped) store.Dropped(item);
  return r;
}

Contact RecordToContact(const TAdatlap& r) {
  Contact c;
  const auto text = [](const auto& field) { return ansitext::ToUtf8(field.View()); };
  c.vnev = text(r.vnev);
  c.knev = text(r.knev);
  c.tartalek = text(r.tartalek);
  c.enev = text(r.enev);
  c.orszag = text(r.orszag);
  c.varos = text(r.varos);
  c.irsz = text(r.irsz);
  c.utca = text(r.utca);
  c.hazsz = text(r.hazsz);
  for (const auto& slot : r.tel) c.tel.push_back(text(slot));
  for (const auto& slot : r.email) c.email.push_back(text(slot));
  for (const auto& slot : r.web) c.web.push_back(text(slot));
  return c;
}

bool IsBlank(const TAdatlap& record) {
  static const TAdatlap kZero = TAdatlap::Zeroed();
  return std::memcmp(&record, &kZero, offsetof(TAdatlap, prev)) == 0;
}

}  // namespace cimtekercs::interchange
