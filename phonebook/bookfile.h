// The book file's three operations: read all records, write the whole list, append one record.
#pragma once

#include <cstddef>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

#include "phonebook/adatlap.h"
#include "phonebook/recordfile.h"
#include "phonebook/recordstore.h"

namespace cimtekercs {

// Told the records read so far and the file's whole records, before the first block and after each
// one; returning false stops the reading there.
using ReadProgress = std::function<bool(std::size_t read, std::size_t total)>;

// Appends the file's records to `store` in file order. The whole records before a damaged end stay
// in the store; then TIOError(kReadBeyondEnd) is thrown. An empty file is a book without records. A
// book bigger than the memory the process may have is refused before it is read, and one that runs
// out of memory on the way keeps the records read; both throw TIOError(kOutOfMemory). Returns false
// when `progress` stopped it: the records read until then stay in the store.
bool ReadAllRecords(const RecordFile& file, RecordStore& store, const ReadProgress& progress = {});

// Writes a book's new content into `out` from its start and returns how many bytes it wrote.
// `in_place` says that `out` is the book's own file (see ReplaceBook): every byte of the book the
// writer still needs must then be read before the bytes over it are written.
using BookContent = std::function<std::uint64_t(RecordFile& out, bool in_place)>;

// Puts `content` in place of the book at `path`, bound as `file`, the one way a book's file is ever
// replaced: see WriteWholeList, which is this with the list as the content. While `content` runs,
// `file` is still the old book, open and locked, to read from.
// A missing book is made with the permission bits `new_mode` (less the umask). Where the folder
// takes no new file, a .cir book is written in place, as it always was (kWriteInPlace); a vCard
// book is not (kRefuse), since a write stopped part-way there would join one card's start to
// another's end: the save fails with booktexts::kNoNewFileInFolder (TIOError kFileAccessDenied)
// and the file stays as it was.
enum class TNoNewFile { kWriteInPlace, kRefuse };
void ReplaceBook(RecordFile& file, const std::string& path, const BookContent& content,
                 mode_t new_mode = 0666, TNoNewFile no_new_file = TNoNewFile::kWriteInPlace);

// Writes `store` as the whole file at `path`, bound as `file`. The list goes to a new file beside
// the target (newfile.h) that replaces it only once it is complete and synced, so a failure leaves
// the old file as it was, byte for byte; `file` is then bound to the new one, which holds the
// book's lock (booklock.h). A missing target is created as WriteNewBook does. Only where the folder
// takes no new file (EACCES, EPERM, EROFS) while `file` is the open target, or where the target is
// no regular file, is the list written in place. The file a save replaces is kept as a version of
// the book (bookreplace.h: the program keeps it as a version); a write in place keeps none.
void WriteWholeList(RecordFile& file, const std::string& path, const RecordStore& store,
                    mode_t new_mode = 0666);

// Writes `store` as a new book at `path`, bound as `file`: the book appears only once it holds the
// whole list, and never in place of a file that appeared meanwhile (TIOError with code EEXIST). It
// takes the permission bits `mode` less the umask: a book's copy takes the book's (CopyModeOf).
void WriteNewBook(RecordFile& file, const std::string& path, const RecordStore& store,
                  mode_t mode = 0666);

// WriteNewBook for a book file of another kind (ReplaceBook is the whole save of every kind).
void WriteNewContent(RecordFile& file, const std::string& path, const BookContent& content,
                     mode_t mode = 0666);

// Writes one record after the file's last whole record. A write that fails part-way is cut back
// off, so the file keeps whole records only.
void AppendRecord(RecordFile& file, const TAdatlap& record);

// The link words of record `index` of a book of `total` records once ReadAllRecords has read it:
// the stored ones, but where the reading joined its blocks (and at both ends) those of the list.
void LinkAsRead(TAdatlap& record, std::size_t index, std::size_t total);

// The link words of record `index` of a list of `total` records linked afresh (a sort, the records
// after a deletion).
void LinkInList(TAdatlap& record, std::size_t index, std::size_t total);

// Throws TIOError(kReadBeyondEnd) for a book ending in part of a record, kOutOfMemory for more
// records than a list counts. Returns the number of records (an empty file is a book of none).
std::size_t WholeRecords(const RecordFile& file);

}  // namespace cimtekercs
