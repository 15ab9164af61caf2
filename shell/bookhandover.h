// Wires the handover of books between starts of the program into its start-up and main window.
#pragma once

#include <QStringList>

#include "handover/handover.h"

namespace cimtekercs {

class Tmainform;

// Hands `books` (relative paths taken from the current folder) to the program running on this
// desktop, or finds this start to be that program: see handover::HandOverOrListen.
handover::TStartRole HandOverBooks(const QStringList& books);

// Books that later starts hand over through `listening` open in `mainform` as the command line's
// books do, and the main window comes to the front. A command that syncs a book borrows its lock
// from the window holding it (handover/booklending.h). Nothing when `listening` is -1.
void ListenForLaterStarts(int listening, Tmainform& mainform);

}  // namespace cimtekercs
