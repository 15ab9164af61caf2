// The duplicates window: the groups of likely duplicates of one phone book, merged or told apart.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "duplicates/duplicatefinder.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace cimtekercs {
class TCimtekercs_form;
}

namespace cimtekercs::duplicates {

class TOsszevonas;

// One window beside the main window. Group rows list their records below them; a click on a row
// pages the phone book to that record (a group row: its first record).
class TDuplikatumok : public QWidget {
  Q_OBJECT

 public:
  // Books up to this size are searched without a progress dialog.
  static constexpr std::size_t kQuietRecords = 50000;
  // A merge shows its records side by side: a bigger group would not fit (the command line merges
  // any number).
  static constexpr std::size_t kMostMerged = 20;
  // The data role of a row: the record's 0-based index (a group row: -1 - group number).
  static constexpr int kRecordRole = Qt::UserRole + 1;

  explicit TDuplikatumok(QWidget* parent = nullptr);

  // The window of the main window `frame`, made at its first use.
  static TDuplikatumok* Of(QWidget* frame);
  // Searches `book` and shows the window with its groups.
  void ShowFor(TCimtekercs_form* book);
  // Searches the bound book again (after it changed); false when it was cancelled or none is bound.
  bool Refresh();

  const std::vector<TDuplicateGroup>& Groups() const { return groups_; }
  TCimtekercs_form* Book() const { return book_; }

  // The merge dialog, shown modally; tests answer it instead (return whether it was accepted).
  static void SetMergeDialogScript(std::function<bool(TOsszevonas&)> script);

  void csoportokClick(QTreeWidgetItem* item);
  void OsszevonasClick();
  void NemUgyanazClick();

 private:
  void Fill();
  // The group of the selected row, and the record of a record row (none on a group row).
  bool Selected(std::size_t* group, std::optional<std::size_t>* record) const;
  // The book changed since the search: searched again, and the caller does nothing more.
  bool RefreshedIfStale();
  void UpdateButtons();

  QPointer<TCimtekercs_form> book_;
  std::uint64_t revision_ = 0;
  std::size_t size_ = 0;
  std::vector<TDuplicateGroup> groups_;
  // Numbers and addresses of many different names (switchboards, info@): told, never a match.
  std::size_t shared_values_ = 0;
  // "Nem ugyanaz" lasts for the session, per book window.
  TDismissedPairs dismissed_;
  QPointer<TCimtekercs_form> dismissed_for_;

  QTreeWidget* csoportok = nullptr;
  QLabel* summary_ = nullptr;
  QPushButton* merge_ = nullptr;
  QPushButton* not_same_ = nullptr;
  QCheckBox* warn_ = nullptr;
};

}  // namespace cimtekercs::duplicates
