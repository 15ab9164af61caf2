// File ▸ "Korábbi változatok...": the active book's previous versions, one of which opens as a book
// without a file.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "versions/versionstore.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace cimtekercs::versions {

class TVersionsDialog : public QDialog {
  Q_OBJECT

 public:
  // Lists the versions of the book at `book_path` (none for an empty path: a book without a file).
  TVersionsDialog(const std::string& book_path, QWidget* parent = nullptr);

  // The version chosen with "Megnyitás" (or a double click); none before that.
  const std::optional<TVersion>& Chosen() const { return chosen_; }

 private:
  void OpenClick();

  std::vector<TVersion> versions_;
  std::optional<TVersion> chosen_;
  QTableWidget* table_ = nullptr;
  QPushButton* open_ = nullptr;
};

// The time of a version as the windows show it, local: "2026. 12. 17. 12:43:55".
QString VersionTimeText(const TVersion& version);
// The name a version opened as a book shows in its caption: "nevenincs (2026. 12. 17. 12:43:55)".
std::string VersionDisplayName(const TVersion& version);

// Shows the dialog for the book at `book_path`; the version to open, none when the user closed it.
std::optional<TVersion> AskVersionToOpen(QWidget* parent, const std::string& book_path);

}  // namespace cimtekercs::versions
