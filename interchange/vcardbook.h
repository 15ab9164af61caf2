// The vCard book: a phone book kept as a vCard file, every property of every card kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/textsink.h"
#include "phonebook/bookstorage.h"
#include "phonebook/extras.h"
#include "phonebook/recordsource.h"
#include "phonebook/recordstore.h"

namespace cimtekercs::interchange {

class TVCardStorage : public TBookStorage {
 public:
  bool KeepsExtras() const override { return true; }
  // A file with damage (lines outside cards or without a value, a card without its end) gives the
  // cards it holds, names what it skipped, and fails with "Read beyond end of file" as a damaged
  // .cir book does: the book is kept unbound, so no save writes over what was skipped. A torn end
  // alone (tornend.h) is no damage: it is named, and the book is its whole cards.
  bool Read(const RecordFile& file, RecordStore& store, ExtrasColumn& extras,
            const ReadProgress& progress, std::vector<std::string>& skipped) override;
  void WriteWhole(RecordFile& file, const std::string& path, const RecordStore& store,
                  const ExtrasColumn& extras, mode_t new_mode) override;
  void WriteNew(RecordFile& file, const std::string& path, const RecordStore& store,
                const ExtrasColumn& extras, mode_t new_mode) override;
  // One card after the file's last "END:VCARD" line: a torn card left by a writer that was stopped
  // is written over (where the reading found it, however big), and a write that fails is cut
  // back off.
  void Append(RecordFile& file, const TAdatlap& record, const TExtras* extras) override;
  // A UID when the card has none; REV set to now when `changed`; the properties that give the
  // record its fields rewritten from them when they no longer do.
  ExtrasPtr Stamped(const TAdatlap& record, ExtrasPtr extras, bool changed) override;
  // A book read inside a sync tool's wrapper (vcardwrapper.h) keeps it through every save.
  void KeepFormOf(const TBookStorage& before) override;

 private:
  std::string BookBytes(const RecordStore& store, const ExtrasColumn& extras) const;

  // Where the torn card the reading found begins, until a write takes its place.
  std::optional<std::uint64_t> torn_at_;
  std::string wrapper_;  // as VCardBookRead::wrapper: empty for a book without one
};

// The extras with the properties that feed the record's fields (N, FN, ADR, TEL, EMAIL, URL, the
// exact address) written from the record as it is now, each keeping its parameters and the parts
// the record has no field for (a name suffix, a PO box, a tel: URI's extension); fields without
// such a property get one. Whole texts the record no longer holds the cut of go.
TExtras RegeneratedExtras(const TAdatlap& record, const TExtras* extras);

// One card of a vCard book: VERSION 3.0 (4.0 for a card read as 4.0), then every property. With
// `as_read`, a card that nothing changed since it was read is its bytes as the file held them
// (its version, encodings, folding and line ends), ended by a line end.
void AppendBookCard(std::string& out, const TAdatlap& record, const TExtras* extras,
                    bool as_read = false);
// Every record with its extras, in list order; an all-blank record without extras (begun and never
// committed) is left out. The book's own saves write them `as_read`; an export does not.
std::string WriteVCardBook(const RecordStore& records, const ExtrasColumn& extras,
                           bool as_read = false);
// The same, handed to `sink` block by block as it is made (an export of a vCard book).
void WriteBookCards(const RecordStore& records, const ExtrasColumn& extras, const TextSink& sink,
                    bool as_read = false);

// The same, handed to `sink` block by block as it is made (a vCard book's records with their
// extras, or any others): an export. With `version4` every card is written in vCard 4.0's forms
// (vcard4form.h). A card without UID gets one made from its text (vcardtext.h).
void WriteVCardBook(const RecordSource& records, bool version4, const TextSink& sink);

// What reading a vCard book's file found beside its cards.
struct VCardBookRead {
  // What a damaged file lost, one line each: the book is then not the whole file.
  std::vector<std::string> damage;
  // A torn end (tornend.h), named, and where it begins; its card is no record.
  std::string torn_end;
  std::optional<std::uint64_t> torn_at;
  // The wrapper that a sync tool wrote around the cards (vcardwrapper.h), its end included, to be
  // written around them again; empty for a book without one.
  std::string wrapper;
};

// Appends a vCard book's cards read from `bytes` to `store` and `extras`, and gives what a damaged
// file lost and its torn end; cards without UID get one when `give_uids`. With `keep_bytes` (a
// book to be saved again) cards keep their bytes as ReadVCardBook keeps them.
VCardBookRead LoadVCardBook(std::string_view bytes, RecordStore& store, ExtrasColumn& extras,
                            bool give_uids, bool keep_bytes = false);

// Whether a file of this name is a vCard book when it is new or empty: ".vcf" or ".vcard".
bool HasVCardName(const std::string& path);
// Makes the program's documents tell their books apart: a vCard book by its content (a first line
// "BEGIN:...": BEGIN:VCARD, or the wrapper BEGIN:VADDRESSBOOK) or, when empty or new, by its name;
// every other file is a .cir book.
void InstallBookKinds();

}  // namespace cimtekercs::interchange
