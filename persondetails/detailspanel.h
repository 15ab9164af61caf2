// The phone book window's "További adatok" part: a person's note, birthday, organisation, title,
// nickname, groups and photo, and how many other properties their card keeps.
#pragma once

#include <QFrame>
#include <QStringList>
#include <cstddef>
#include <optional>

#include "persondetails/personentry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace cimtekercs {

class TDetailsPanel : public QFrame {
  Q_OBJECT

 public:
  // It stands where the three input panels stand, in their place.
  static constexpr int kWidth = 410;
  static constexpr int kHeight = 281;
  static inline const QString kCirLine =
      QStringLiteral("Ezeket a vCard címtekercs őrzi meg (Save As ▸ vCard).");
  static inline const QString kPhotoLinkLine = QStringLiteral("Kép hivatkozással:");
  // The group links' name for a screen reader while no link has the keyboard.
  static constexpr const char* kGroupLinksName = "Csoportok keresése";

  explicit TDetailsPanel(QWidget* parent);

  // Shows a person's details under their `name`; `kept` other properties of their card are
  // counted in one line.
  void ShowDetails(const QString& name, const TPersonDetails& details, std::size_t kept);
  // What the controls hold now.
  TPersonDetails Details() const;
  // The groups the book's people have, offered to choose from.
  void SetBookGroups(const QStringList& groups);
  // A book that keeps the details edits them; any other shows them disabled, with the line that
  // names the kind of book that keeps them.
  void SetKeepsDetails(bool keeps);
  // The keyboard to the first field (to the way back in a book that does not keep details).
  void FocusFirst();

 signals:
  // The user changed a detail.
  void changed();
  void groupLinkActivated(const QString& group);
  // The user asked for the record's fields again.
  void backRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddGroup();
  void RemoveGroup();
  void ChoosePhoto();
  void RemovePhoto();
  void ShowGroups();
  // Names the group links by the group whose link the keyboard is on.
  void NameFocusedGroupLink();
  void ShowPhoto();
  void Changed();

  QLabel* name_ = nullptr;
  QLabel* cir_line_ = nullptr;
  QPushButton* vissza = nullptr;
  QLineEdit* szervezet = nullptr;
  QLineEdit* beosztas = nullptr;
  QLineEdit* becenev = nullptr;
  QLineEdit* szuletesnap = nullptr;
  QComboBox* csoportok = nullptr;
  QPushButton* csoport_hozzaad = nullptr;
  QPushButton* csoport_levesz = nullptr;
  QLabel* csoportlinkek = nullptr;
  QLabel* fenykep = nullptr;
  // A photo given by a link: the words and its address in the photo's place, to read and copy.
  QPlainTextEdit* fenykepcim = nullptr;
  QPushButton* fenykep_valaszt = nullptr;
  QPushButton* fenykep_torol = nullptr;
  QPlainTextEdit* megjegyzes = nullptr;
  QLabel* megorzott = nullptr;

  std::vector<std::string> groups_;
  std::optional<TPersonPhoto> photo_;
  std::string photo_link_;
  QStringList book_groups_;
  bool showing_ = false;
  bool keeps_ = true;
};

}  // namespace cimtekercs
