// A book whose writes wait while another writer works through its lock on the program's behalf
// (a window's sync): the window's document then writes nothing, and that writer uses the
// window's open file, which holds the lock, instead of waiting for it.
#pragma once

#include <string>

#include "phonebook/recordfile.h"

namespace cimtekercs {

// What a save or an autosave says while its book's writes are held.
inline constexpr const char* kWritesHeldText =
    "A címtekercs szinkronizálása folyik, ezért most nem menthető; a változás az ablakban marad, "
    "mentse el a szinkronizálás után";

// Holds or releases the writes of the file `file` is open on (known by its device and inode).
void HoldWrites(const RecordFile& file, bool held);
// Throws TIOError(kFileInUse, kWritesHeldText) while the writes of `file` are held.
void CheckWritesNotHeld(const RecordFile& file);

// Another open file of the book at `path` that shares the lock this process holds on it: the open
// file of the process (a window's document) that holds the book's lock, duplicated. TBookInUse when
// no open file of this process holds it (another program does).
RecordFile ShareHeldLock(const std::string& path);

}  // namespace cimtekercs
