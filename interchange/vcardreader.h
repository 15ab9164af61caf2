// Reads vCard 2.1, 3.0 and 4.0 files into records, with a report of what did not fit.
#pragma once

#include <string_view>

#include "interchange/importreport.h"

namespace cimtekercs::interchange {

// Every card of the file becomes a record, in file order (a card without anything the record can
// hold is left out and named in the warnings). Throws ImportError when the file is no vCard file.
// With a sink the records go to it in batches as they are made.
ImportResult ReadVCards(std::string_view bytes, RecordBatchSink sink = {});

// A vCard book's cards: every card becomes a record (one with nothing for the record's fields too)
// whose extras keep every property the card has beside BEGIN and END, with the whole texts of the
// fields it holds cut; a card without UID gets one unless `give_uids` is false (a reader that shows
// what the file holds). Nothing goes to the notes; what a damaged file loses is named in `damage`.
// An empty file is an empty book. With a sink the records go to it in batches as they are made;
// their extras stay in the result, one for each record made. With `keep_bytes` a card whose
// bytes the book's writer would not give back as they are keeps them (TExtras::original), so
// that the book's save writes it back unchanged while nothing changes it.
ImportResult ReadVCardBook(std::string_view bytes, bool give_uids = true, RecordBatchSink sink = {},
                           bool keep_bytes = false);

// Whether the bytes begin as a vCard file does (after a byte order mark and blank lines), also
// inside the wrapper that sync tools write (BEGIN:VADDRESSBOOK).
bool LooksLikeVCard(std::string_view bytes);
// Whether they begin with the wrapper that sync tools write around the cards (vcardwrapper.h).
bool BeginsWithWrapper(std::string_view bytes);
// Whether they begin with a "BEGIN:" line, as every vCard file and its kin do: such a file is
// never 896-byte records, whatever follows.
bool BeginsWithBegin(std::string_view bytes);

}  // namespace cimtekercs::interchange
