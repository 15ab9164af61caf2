/*
 * Turns a Contact into a record and back. ContactToRecord runs each text through a Storer, which
 * encodes it into the record's code page and stores it. The Storer adds an ImportNote when a field
 * could not hold the text whole or a character had no byte; list entries beyond the slots and the
 * contact's dropped items are noted too. RecordToContact decodes every field and slot back into
 * UTF-8, and IsBlank tells an all-zero record by its bytes.
 */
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
  // Example: "Kovács" counts one character. If the code page writes á as one high byte the text is
  // kept; if it writes "a", there are no high bytes and it is not.
  bool in_sequence = false;
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      in_sequence = false;
    } else if (b >= 0xC0) {
      in_sequence = true;
      ++characters;
    } else if (!in_sequence) {
      // A continuation byte with no lead before it counts as a character of its own; one after a
      // lead is part of that character.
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
      : contact_(contact), number_(number), notes_(notes) {}

  // `slot` numbers the entries of a list ("Telefon/2"); 0 for a field of its own.
  template <std::size_t N>
  void Field(ShortString<N>& field, const std::string& utf8, std::string_view label,
             std::size_t slot = 0) {
    // An empty text leaves the zeroed field as it is and makes no note.
    if (utf8.empty()) return;
    ansitext::FromUtf8(utf8, bytes_);
    field.Store(bytes_);
    // Whether the text was cut is judged from its length in the code page against the capacity N.
    const bool cut = bytes_.size() > N;
    const bool kept = EveryCharacterKept(utf8, bytes_);
    // A text both cut and replaced is noted as cut. The note's stored text is read back from the
    // field, so it shows what the record holds.
    if (!cut && kept) return;
    Note(cut ? ImportNote::Kind::Cut : ImportNote::Kind::Replaced, Label(label, slot), utf8,
         ansitext::ToUtf8(field.View()));
  }

  template <std::size_t N, std::size_t Slots>
  void List(std::array<ShortString<N>, Slots>& slots, const std::vector<std::string>& entries,
            std::string_view label) {
    // Entries beyond the record's slots are noted as dropped with their 1-based slot
    // ("Telefon/5"); empty ones there are passed over without a note. Empty entries within the
    // slots leave their slot empty, so the other entries keep their places.
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (i < Slots) {
        Field(slots[i], entries[i], label, i + 1);
      } else if (!entries[i].empty()) {
        Note(ImportNote::Kind::Dropped, Label(label, i + 1), entries[i], {});
      }
    }
  }

  void Dropped(const DroppedItem& item) {
    Note(ImportNote::Kind::Dropped, item.field, item.value, {});
  }

 private:
  static std::string Label(std::string_view label, std::size_t slot) {
    std::string out(label);
    // Example: "email/" with slot 2 gives "email/2"; slot 0 keeps the label as it is.
    if (slot > 0) out += std::to_string(slot);
    return out;
  }

  void Note(ImportNote::Kind kind, const std::string& field, const std::string& value,
            std::string stored) {
    notes_.push_back({number_, DisplayName(contact_), field, kind, value, std::move(stored)});
  }

  const Contact& contact_;
  std::size_t number_;
  std::vector<ImportNote>& notes_;
  std::string bytes_;  // the field's text in the record's code page, before it is cut
};

}  // namespace

std::string DisplayName(const Contact& contact) {
  std::string name = contact.vnev;
  // Example: "Kiss" and "Mária" give "Kiss Mária"; a lone given name stands without a leading
  // blank.
  if (!contact.knev.empty()) name += (name.empty() ? "" : " ") + contact.knev;
  return name;
}

TAdatlap ContactToRecord(const Contact& contact, std::size_t number,
                         std::vector<ImportNote>& notes) {
  // Starting from zero leaves every field with no text zeroed, so a contact with no text at all
  // gives a record that IsBlank takes as blank.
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
  // The contact's dropped items are noted after every field's notes.
  for (const auto& item : contact.dropped) store.Dropped(item);
  return r;
}

Contact RecordToContact(const TAdatlap& r) {
  Contact c;
  RecordToContact(r, c);
  return c;
}

void RecordToContact(const TAdatlap& r, Contact& c) {
  ansitext::ToUtf8(r.vnev.View(), c.vnev);
  ansitext::ToUtf8(r.knev.View(), c.knev);
  ansitext::ToUtf8(r.tartalek.View(), c.tartalek);
  ansitext::ToUtf8(r.enev.View(), c.enev);
  ansitext::ToUtf8(r.orszag.View(), c.orszag);
  ansitext::ToUtf8(r.varos.View(), c.varos);
  ansitext::ToUtf8(r.irsz.View(), c.irsz);
  ansitext::ToUtf8(r.utca.View(), c.utca);
  ansitext::ToUtf8(r.hazsz.View(), c.hazsz);
  const auto slots = [](const auto& from, std::vector<std::string>& to) {
    // Each list takes as many entries as the record has slots, empty ones included, so every entry
    // keeps its slot position.
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) ansitext::ToUtf8(from[i].View(), to[i]);
  };
  slots(r.tel, c.tel);
  slots(r.email, c.email);
  slots(r.web, c.web);
  // A record holds nothing beside its fields, so dropped items left in a reused contact are
  // cleared.
  c.dropped.clear();
}

bool IsBlank(const TAdatlap& record) {
  static const TAdatlap kZero = TAdatlap::Zeroed();
  // Only the bytes before the member prev are compared; prev and whatever follows it are not
  // looked at.
  return std::memcmp(&record, &kZero, offsetof(TAdatlap, prev)) == 0;
}

}  // namespace cimtekercs::interchange
