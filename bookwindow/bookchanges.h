// Word of a phone book window's changes, for the windows beside the main window that list its
// records.
#pragma once

#include <functional>

class QObject;

namespace cimtekercs {

class TCimtekercs_form;

// Runs `changed` (in `receiver`'s context) on each change of `book`'s records: every step of its
// undo stack (a commit, a correction, a deletion, a sort, a merge, an import, and their undoing),
// the book read again from its file (another program or a sync changed it), and a new caption,
// which names a new file and may bring another book or kind of book.
void ConnectBookChanges(TCimtekercs_form& book, QObject* receiver, std::function<void()> changed);
// Ends every connection from `book` and its undo stack to `receiver`.
void DisconnectBookChanges(TCimtekercs_form& book, QObject* receiver);

}  // namespace cimtekercs
