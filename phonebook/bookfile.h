// The book file's three operations: read all records, write the whole list, append one record.
#pragma once

#include <string>

#include "phonebook/adatlap.h"
#include "phonebook/recordfile.h"
#include "phonebook/recordstore.h"

namespace cimtekercs {

// Appends the file's records to `store` in file order. The whole records before a damaged end stay in
// the store; then TIOError(kReadBeyondEnd) is thrown, as it is for an empty file.
void ReadAllRecords(const RecordFile& file, RecordStore& store);

// Writes `store` as the whole file at `path`, bound as `file`. The list goes to a new file beside the
// target that replaces it only once it is complete and synced, so a failure leaves the old file as it
// was; `file` is then bound to the new one. Where no such file can be made (a folder without write
// access, a target that is no regular file), the list is written in place.
void WriteWholeList(RecordFile& file, const std::string& path, const RecordStore& store);

// Writes one record after the last byte of the file. A write that fails part-way is cut back off,
// so the file keeps whole records only.
void AppendRecord(RecordFile& file, const TAdatlap& record);

}  // namespace cimtekercs
