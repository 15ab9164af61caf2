// The window "Névsor": every person of the active phone book in one table, sortable by column and
// narrowed by a filter as the user types.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QTableView;
class QTimer;

namespace cimtekercs {
class TCimtekercs_form;
}

namespace cimtekercs::namelist {

class TNameListModel;

// One window beside the main window. Enter or a double click on a row pages the phone book to the
// person. While shown it follows the active phone book and each change of its records (every
// step of its undo stack, a new file or kind of book, the book read again from its file).
class TNevsor : public QWidget {
  Q_OBJECT

 public:
  // After a change of the book the list waits this long for the next one of a burst.
  static constexpr int kFollowDelayMs = 100;

  explicit TNevsor(QWidget* parent = nullptr);

  // The window of the main window `frame`, made at its first use.
  static TNevsor* Of(QWidget* frame);
  // Lists `book` and shows the window, the filter box ready for typing.
  void ShowFor(TCimtekercs_form* book);
  // Lists the followed book again: after it changed.
  void Refresh();
  TCimtekercs_form* Book() const { return book_; }
  TNameListModel* Model() const { return model_; }
  // Pages the book to the person of table row `row`; a list that no more matches the book is
  // listed again instead.
  void PageTo(int row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Follow(TCimtekercs_form* book);
  void SubWindowActivated(QMdiSubWindow* window);
  void RefreshLater();
  void BookGone();
  void FilterChanged();
  // Whether the book changed since it was listed.
  bool IsStale() const;
  QString ChosenGroup() const;
  // Selects the row of the book's current record, or the first row.
  void SelectCurrentRecord();
  void ShowCount();

  QPointer<TCimtekercs_form> book_;
  // What the list was made of: a list of another revision is stale.
  std::uint64_t listed_revision_ = 0;
  std::size_t listed_size_ = 0;
  std::int32_t listed_count_ = 0;
  QTimer* follow_timer_ = nullptr;
  TNameListModel* model_ = nullptr;

  QLineEdit* szuro = nullptr;
  QLabel* csoport_label = nullptr;
  QComboBox* csoport = nullptr;
  QTableView* lista = nullptr;
  QLabel* szamlalo = nullptr;
};

// View ▸ "Névsor" (Ctrl+L) after the window's items, behind a separator, opening the name list of
// `frame` (the main window) on this book.
void WireNameList(TCimtekercs_form& book, QWidget* frame);

}  // namespace cimtekercs::namelist
