// The phone book window's wiring of the details part and of the book's kind: what a vCard book adds
// beside the panels.
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include "bookwindow/bookcommands.h"
#include "bookwindow/bookframe.h"
#include "bookwindow/cimtekercs_form.h"
#include "bookwindow/fieldfit.h"
#include "persondetails/detailspanel.h"
#include "persondetails/personentry.h"
#include "phonebook/personvalues.h"

namespace cimtekercs {

QStringList TCimtekercs_form::BookGroups() {
  if (!book_.AllExtras().Any()) return {};
  const std::pair<std::uint64_t, std::size_t> now{book_.Revision(), book_.ListSize()};
  if (groups_of_ == now) return book_groups_;
  std::vector<std::string> groups;
  for (std::size_t i = 0; i < book_.ListSize(); ++i) {
    for (std::string& group : GroupsOf(book_.Extras(i))) {
      if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    }
  }
  std::sort(groups.begin(), groups.end());
  book_groups_.clear();
  for (const std::string& group : groups) book_groups_ << QString::fromStdString(group);
  groups_of_ = now;
  return book_groups_;
}

void TCimtekercs_form::UpdateBookKind() {
  const bool keeps = book_.KeepsExtras();
  if (keeps_extras_ == keeps) return;
  keeps_extras_ = keeps;
  FitFieldsToBook(keeps, vnev, knev, enev, orszag, varos, irsz, utca, hazsz, tel, email, web);
  Panel4->SetKeepsDetails(keeps);
  // A .cir book keeps the described panels as they are.
  TovabbiAdatokGomb->setVisible(keeps);
}

void TCimtekercs_form::TovabbiAdatok1Click() {
  // What is typed into a contact box counts once added to its list: on the details page the
  // user would no more see it nor be told how to keep it.
  if (!details_shown_ && !KeepTypedContacts()) return;
  details_shown_ = !details_shown_;
  findChild<QAction*>(QStringLiteral("TovabbiAdatok1"))->setChecked(details_shown_);
  // The keyboard goes along to the page shown, before the other page hides: the focus would
  // otherwise pass through the fields on its way (a contact box would show its hint).
  if (isAncestorOf(focusWidget()) && panels_visible_) {
    if (details_shown_) {
      Panel4->setVisible(true);
      Panel4->FocusFirst();
    } else {
      Panel1->setVisible(true);
      vnev->setFocus(Qt::OtherFocusReason);
    }
  }
  ShowPage();
}

void TCimtekercs_form::Hideinputpanels1Click() {
  SetPanelsVisible(false);
}

void TCimtekercs_form::Bevitelimezkmutatsa1Click() {
  SetPanelsVisible(true);
}

ExtrasPtr TCimtekercs_form::EnteredExtras(const TAdatlap& entered) const {
  // Against an empty record every typed text counts as changed: each is kept whole where the
  // record holds it cut.
  const TExtras extras = ChangedExtras(nullptr, entered, TFieldTexts{}, FieldTextsNow(),
                                       TPersonDetails{}, Panel4->Details());
  return extras.Empty() ? nullptr : std::make_shared<const TExtras>(extras);
}

bool TCimtekercs_form::BirthdayAccepted() {
  if (IsBirthdayText(Panel4->Details().birthday)) return true;
  prompts_.ShowError(
      std::string("A születésnap nem dátum, vagy nincs ilyen nap.\r") + kBirthdayForms, "Hiba");
  return false;
}

}  // namespace cimtekercs
