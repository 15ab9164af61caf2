// The find dialog "Keresés": sets up a quick or detailed search of the active phone book and runs
// it.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "search/cimtekercs_kereses_eredmeny.h"
#include "search/keresesifeltetelek.h"
#include "search/reszletesminta.h"
#include "search/talalat.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace cimtekercs {

class TAdatlapLista;
class Tcimtekercs_kereses_eredmeny;
class TActiveBook;

// One instance, created hidden at start-up and shown again and again by the main window's Find
// command; its controls keep what the user set for the whole program run. Modeless.
class Tfinddialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 431;
  static constexpr int kClientHeight = 295;
  // The pages of PageControl1.
  static constexpr int kQuickPage = 0;
  static constexpr int kDetailedPage = 1;
  static constexpr int kReplacePage = 2;

  // Runs search the document of the active phone book.
  explicit Tfinddialog(TActiveBook& active_book, QWidget* parent = nullptr);
  ~Tfinddialog() override;

  // The window that lists the rows of a run; without one a run shows nothing but the not-found
  // message.
  void SetResultsWindow(Tcimtekercs_kereses_eredmeny* results) { results_ = results; }

  // What the results window reads when it is shown.
  int ActivePage() const;
  QString QuickText() const;  // as typed
  TKeresesiMezok Fields() const;

  // The controls as a run takes them: the options of both kinds of run, and the detailed entries.
  TKeresesiFeltetelek Options() const;
  TReszletesMinta Minta() const;
  // Options() for a run of this dialog, whose rows name their records.
  TKeresesiFeltetelek NamedOptions() const;

  // Runs the kind of search that ran last again, with its page's entries as they are now; false
  // when there is none to repeat (no run yet, or its entries are empty now).
  bool RepeatLastSearch();

 public slots:
  // Lists the members of `group` of the active book in the results window, as a detailed search
  // whose only entry is the group (shown on the detailed page) run from the first record; a book
  // without the group gets the not-found message. For the group links of a phone book window.
  void ListGroupMembers(const QString& group);

 public slots:
  void szovegChange();
  void vnevChange();
  void kigyujt1btnClick();
  void kigyujt2btnClick();
  void BitBtn4Click();
  void TabSheet1Enter();
  void PageControl1Change(int index);
  void PageControl1Enter();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateQuickPage();
  void CreateDetailedPage();
  void SetTabOrder();
  // The document of ActiveBook now, or none when no phone book window is open.
  const TAdatlapLista* SearchedBook() const;
  // Runs `search` on the document of ActiveBook into the results window's table, then shows that
  // window or tells the user nothing was found. Without a document nothing is searched.
  using Search = std::function<void(const TAdatlapLista& book, std::vector<TTalalat>& rows)>;
  void Run(const Search& search);
  void FocusChanged(QWidget* old, QWidget* now);
  // The active book's groups, for the group entry to complete.
  void OfferGroups();
  void FocusPage(int index);

  TActiveBook& active_book_;
  QPointer<Tcimtekercs_kereses_eredmeny> results_;

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QWidget* TabSheet3 = nullptr;

  // Gyors keresés
  QLineEdit* szoveg = nullptr;
  QCheckBox* kisbnagybcbox = nullptr;
  QCheckBox* ekezetekcbox = nullptr;
  QCheckBox* wholecbox = nullptr;
  QCheckBox* distinctcbox = nullptr;
  QCheckBox* behelycbox = nullptr;
  QRadioButton* elorol1rb = nullptr;
  QRadioButton* innen1rb = nullptr;
  QRadioButton* hatulrol1rb = nullptr;
  QCheckBox* vnevcbox = nullptr;
  QCheckBox* knevcbox = nullptr;
  QCheckBox* varoscbox = nullptr;
  QCheckBox* utcacbox = nullptr;
  QCheckBox* telcbox = nullptr;
  QCheckBox* emailcbox = nullptr;
  QCheckBox* webcbox = nullptr;
  QCheckBox* megjcbox = nullptr;     // a vCard book's note
  QCheckBox* telszamcbox = nullptr;  // telephone slots by their digits
  QPushButton* kigyujt1btn = nullptr;
  QPushButton* BitBtn4 = nullptr;

  // Részletes keresés
  QLineEdit* vnev = nullptr;
  QLineEdit* knev = nullptr;
  QLineEdit* enev = nullptr;
  QComboBox* orszag = nullptr;
  QLineEdit* varos = nullptr;
  QLineEdit* irsz = nullptr;
  QLineEdit* utca = nullptr;
  QLineEdit* hazsz = nullptr;
  QLineEdit* tel = nullptr;
  QLineEdit* email = nullptr;
  QLineEdit* web = nullptr;
  QLineEdit* csoport = nullptr;       // a vCard book's group
  QLineEdit* megjegyzes = nullptr;    // a vCard book's note
  QCheckBox* telszam2cbox = nullptr;  // the tel entry by its digits
  QLabel* Label7 = nullptr;
  QPushButton* kigyujt2btn = nullptr;
  QPushButton* BitBtn8 = nullptr;

  // The K&igyűjtés button of the latest run; none before the first.
  QPushButton* last_run_ = nullptr;
};

}  // namespace cimtekercs
