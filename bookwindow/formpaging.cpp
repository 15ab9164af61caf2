// The phone book window's paging: previous, next, first, last, a record by its number, and the find
// command.

#include "bookwindow/bookcommands.h"
#include "bookwindow/bookframe.h"
#include "bookwindow/cimtekercs_form.h"

namespace cimtekercs {

// Each paging handler first asks LeaveShownRecord and does nothing when it refuses, then shows the
// panels before moving. This one leaves the move to book_ and only publishes the status; it does
// not call ShowCurrentRecord itself.
void TCimtekercs_form::UgrasAdottSzamura(std::int32_t n) {
  if (!LeaveShownRecord()) return;
  SetPanelsVisible(true);
  book_.UgrasAdottSzamura(n);
  PublishStatus();
}

void TCimtekercs_form::Elz1Click() {
  if (!LeaveShownRecord()) return;
  SetPanelsVisible(true);
  book_.MovePrevious();
  ShowCurrentRecord();
  PublishStatus();
}

void TCimtekercs_form::Kvetkez1Click() {
  if (!LeaveShownRecord()) return;
  SetPanelsVisible(true);
  book_.MoveNext();
  ShowCurrentRecord();
  PublishStatus();
}

void TCimtekercs_form::Legelejre1Click() {
  if (!LeaveShownRecord()) return;
  SetPanelsVisible(true);
  // The size check comes after the panels are shown, so an empty book gets visible panels but no
  // move, no display and no status update.
  if (book_.ListSize() == 0) return;
  book_.MoveFirst();
  ShowCurrentRecord();
  PublishStatus();
}

void TCimtekercs_form::Legvgre1Click() {
  if (!LeaveShownRecord()) return;
  SetPanelsVisible(true);
  if (book_.ListSize() == 0) return;
  book_.MoveLast();
  ShowCurrentRecord();
  PublishStatus();
}

void TCimtekercs_form::Keress1Click() {
  // Find is handed straight to the frame, without first leaving the shown record.
  frame_.FindButtonClick();
}

}  // namespace cimtekercs
