// The vCard book: a phone book kept as a vCard file, every property of every card kept.
#pragma once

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
  // .cir book does: the book is kept unbound, so no save writes over what was skipped.
  bool Read(const RecordFile& file, RecordStore& store, ExtrasColumn& extras,
            const ReadProgress& progress, std::vector<std::string>& skipped) override;
  void WriteWhole(RecordFile& file, const std::string& path, const RecordStore& store,
                  const ExtrasColumn& extras) override;
  void WriteNew(RecordFile& file, const std::string& path, const RecordStore& store,
                const ExtrasColumn& extras) override;
  // One card after the file's last "END:VCARD" line: a torn card left by a writer that was stopped
  // is written over, and a write that fails is cut back off.
  void Append(RecordFile& file, const TAdatlap& record, const TExtras* extras) override;
  // A UID when the card has none; REV set to now when `changed`; the properties that give the
  // record its fields rewritten from them when they no longer do.
  ExtrasPtr Stamped(const TAdatlap& record, ExtrasPtr extras, bool changed) override;
};

// The extras with the properties that feed the record's fields (N, FN, ADR, TEL, EMAIL, URL, the
// exact address) written from the record as it is now, each keeping its parameters and the parts
// the record has no field for (a name suffix, a PO box, a tel: URI's extension); fields without
// such a property get one. Whole texts the record no longer holds the cut of go.
TExtras RegeneratedExtras(const TAdatlap& record, const TExtras* extras);

// One card of a vCard book: VERSION 3.0 (4.0 for a card read as 4.0), then every property.
void AppendBookCard(std::string& out, const TAdatlap& record, const TExtras* extras);
// Every record with its extras, in list order; an all-blank record without extras (begun and never
// committed) is left out.
std::string WriteVCardBook(const RecordStore& records, const ExtrasColumn& extras);
// The same, handed to `sink` block by block as it is made (an export of a vCard book).
void WriteBookCards(const RecordStore& records, const ExtrasColumn& extras, const TextSink& sink);

// The same, handed to `sink` block by block as it is made (a vCard book's records with their
// extras, or any others); with `version4` every card says VERSION:4.0.
void WriteVCardBook(const RecordSource& records, bool version4, const TextSink& sink);

// Appends a vCard book's cards read from `bytes` to `store` and `extras`, and gives what a damaged
// file lost; cards without UID get one when `give_uids`.
std::vector<std::string> LoadVCardBook(std::string_view bytes, RecordStore& store,
                                       ExtrasColumn& extras, bool give_uids);

// Whether a file of this name is a vCard book when it is new or empty: ".vcf" or ".vcard".
bool HasVCardName(const std::string& path);
// Makes the program's documents tell their books apart: a vCard book by its content (BEGIN:VCARD)
// or, when empty or new, by its name; every other file is a .cir book.
void InstallBookKinds();

}  // namespace cimtekercs::interchange
