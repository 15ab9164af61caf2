/*
 * Adds to one phone book window an Edit menu item that opens the main window's duplicates window
 * on this book, and sets the book's partner check to ask about an entered record before a commit.
 */
#include "duplicates/duplicatescommands.h"

#include <QAction>
#include <QMenu>

#include "bookwindow/cimtekercs_form.h"
#include "duplicates/commitwarning.h"
#include "duplicates/duplicateswindow.h"
#include "widgets/dialogs.h"
#include "widgets/errorreport.h"

namespace cimtekercs::duplicates {

void WireDuplicates(TCimtekercs_form& book, QWidget* frame) {
  auto* edit = book.findChild<QMenu*>(QStringLiteral("Edit1"));
  if (edit) {
    edit->addSeparator()->setObjectName(QStringLiteral("DuplikatumokSeparator"));
    QAction* item = edit->addAction(QStringLiteral("&Duplikátumok keresése..."));
    item->setObjectName(QStringLiteral("Duplikatumok1"));
    // Guarded: if the main window is gone when the item fires, the click does nothing.
    QPointer<QWidget> owner(frame);
    QObject::connect(item, &QAction::triggered, &book, [&book, owner] {
      if (!owner) return;
      RunCommand(owner, [&] { TDuplikatumok::Of(owner)->ShowFor(&book); });
    });
  }
  book.SetPartnerCheck([&book](const TAdatlap& entered, std::optional<std::size_t> self) {
    return AskAboutPartner(book.window(), book.Book(), entered, self);
  });
}

}  // namespace cimtekercs::duplicates
