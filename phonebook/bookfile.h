// The book file's three operations: read all records, write the whole list, append one record.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "phonebook/adatlap.h"
#include "phonebook/recordfile.h"
#include "phonebook/recordstore.h"

namespace cimtekercs {

// Told the records read so far and the file's whole records, before the first block and after each
// one; returning false stops the reading there.
using ReadProgress = std::function<bool(std::size_t read, std::size_t total)>;

// Appends the file's records to `store` in file order. The whole records before a damaged end stay in
// the store; then TIOError(kReadBeyondEnd) is thrown, as it is for an empty file. A book bigger than
// the memory the process may have is refused before it is read, and one that runs out of memory on
// the way keeps the records read; both throw TIOError(kOutOfMemory). Returns false when `progress`
// stopped it: the records read until then stay in the store.
bool ReadAllRecords(const RecordFile& file, RecordStore& store, const ReadProgress& progress = {});

// Writes `store` as the whole file at `path`, bound as `file`. The list goes to a new file beside the
// target (newfile.h) that replaces it only once it is complete and synced, so a failure leaves the
// old file as it was, byte for byte; `file` is then bound to the new one, which holds the book's
// lock (booklock.h). A missing target is created as WriteNewBook does. Only where the folder takes no
// new file (EACCES, EPERM, EROFS) while `file` is the open target, or where the target is no regular
// file, is the list written in place.
void WriteWholeList(RecordFile& file, const std::string& path, const RecordStore& store);

// Writes `store` as a new book at `path`, bound as `file`: the book appears only once it holds the
// whole list, and never in place of a file that appeared meanwhile (TIOError with code EEXIST).
void WriteNewBook(RecordFile& file, const std::string& path, const RecordStore& store);

// The same two writes for a book file of another kind: `write` writes the whole content into the
// new (or, in place, the bound) file from its start and returns its length in bytes.
using ContentWriter = std::function<std::uint64_t(RecordFile& file)>;
void WriteWholeContent(RecordFile& file, const std::string& path, const ContentWriter& write);
void WriteNewContent(RecordFile& file, const std::string& path, const ContentWriter& write);

// Writes one record after the file's last whole record. A write that fails part-way is cut back
// off, so the file keeps whole records only.
void AppendRecord(RecordFile& file, const TAdatlap& record);

}  // namespace cimtekercs
