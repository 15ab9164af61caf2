// The results window: lists the hits of the latest search and pages the phone book window to them.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "search/talalat.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace cimtekercs {

class TTalalatModel;
class Tfinddialog;
class TActiveBook;
class TAdatlapLista;

// One instance beside the main window, created hidden at start-up and shown by every run with
// hits. Rows are numbered as the user sees them: 0 is the header row ("Index", ...), hits start at
// 1. The grid always has one selected row: row 1 after a run with hits, row 0 when there are none.
class Tcimtekercs_kereses_eredmeny : public QWidget {
  Q_OBJECT

 public:
  // The last one is the "Név" column, after the three of the result table.
  static constexpr int kColumnWidths[4] = {60, 111, 132, 132};
  static constexpr int kValueColumn = 2;
  // The result table's width and the "Név" column's beside it, so the name shows from the start.
  static constexpr int kWidth = 332 + kColumnWidths[3];
  static constexpr int kHeight = 378;
  static constexpr int kRowHeight = 14;
  static inline const QString kStaleNote =
      QStringLiteral("A címtekercs azóta megváltozott: keressen újra!");

  // Pages the active phone book; reads `finddialog` when shown, hides it when activated.
  Tcimtekercs_kereses_eredmeny(TActiveBook& active_book, Tfinddialog& finddialog,
                               QWidget* parent = nullptr);
  ~Tcimtekercs_kereses_eredmeny() override;

  // A run writes its rows over those of the run before (`fill` clears and refills the kept table);
  // then row 1, or row 0 without hits, is selected. Nothing is paged; a window in view takes the
  // run's headline and field captions.
  using Filler = std::function<void(std::vector<TTalalat>& rows)>;
  void Refill(const Filler& fill);
  // The main window's document area: the window first opens beside its active phone book window,
  // covering as little of it as the screen allows, or over the area's right end when none is open.
  // Without an area the window system places it.
  void OpenOver(QWidget* area);
  // Shows the window (restored, in front, active): the end of a run with hits.
  void ShowResults();

  // What "A találatok nyomtatása..." hands the hits' record numbers to (as the rows hold them):
  // printed (`preview` false) or shown as they will print, from the active book. Without one the
  // command stays disabled.
  using HitPrinter = std::function<void(const std::vector<std::int32_t>& numbers, bool preview)>;
  void SetHitPrinter(HitPrinter printer);

  int SelectedRow() const;
  // The header row and the hits.
  int RowCount() const;
  const std::vector<TTalalat>& Hits() const;

 public slots:
  void kerlistaSelectCell(int row);
  void ShowSelectedHit(int row);
  void elozobtnClick();
  void kovbtnClick();
  void BitBtn3Click();
  // The hits' records, from the book they were found in while it is active and unchanged.
  void PrintHits(bool preview);

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void FormShow();
  void FormActivate();
  void FillRows(const Filler& fill);
  // The rows name records of a book that has changed since the run (a record corrected, deleted
  // or put back): they are cleared, with a note, rather than page to a wrong record.
  bool DropStaleRows();
  // Moves the selection without passing through kerlistaSelectCell.
  void SelectRow(int row);
  void UpdatePrintCommand();

  TActiveBook& active_book_;
  const TAdatlapLista* rows_book_ = nullptr;  // the book of the latest run, at its revision
  std::uint64_t rows_revision_ = 0;
  Tfinddialog& finddialog_;
  TTalalatModel* model_ = nullptr;
  bool moving_ = false;  // the program, not the user, moves the selection
  QPointer<QWidget> open_over_;
  bool placed_ = false;
  HitPrinter hit_printer_;

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label_kermezok = nullptr;
  QTableView* kerlista = nullptr;
  QLabel* Talalatszam = nullptr;
  QCheckBox* mutatchbox = nullptr;
  QPushButton* elozobtn = nullptr;
  QPushButton* kovbtn = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QPushButton* nyomtatbtn = nullptr;   // also in the grid's context menu, with the preview
  QAction* PrintHits1 = nullptr;
  QAction* PreviewHits1 = nullptr;
};

}  // namespace cimtekercs
