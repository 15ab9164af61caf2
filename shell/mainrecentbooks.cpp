// File > "Legutóbbi címtekercsek" on the main window: every phone book window reports the books
// it opens and saves, and a book chosen there opens as the command line's books do.
#include <QAction>

#include "bookwindow/cimtekercs_form.h"
#include "recentbooks/recentmenu.h"
#include "shell/filemenuitems.h"
#include "shell/mainform.h"

namespace cimtekercs {

void Tmainform::AddRecentBooks() {
  recent_books_ = new recentbooks::TRecentBooksMenu(this);
  AddBeforeExit(File1, "RecentBooksSeparator", {recent_books_->menuAction()});
  connect(recent_books_, &recentbooks::TRecentBooksMenu::openRequested, this,
          [this](const QString& path) { OpenBookFiles({path}); });
}

void Tmainform::FollowRecentBooks(TCimtekercs_form* book) {
  connect(book, &TCimtekercs_form::bookFileNamed, recent_books_,
          &recentbooks::TRecentBooksMenu::Note);
}

}  // namespace cimtekercs
