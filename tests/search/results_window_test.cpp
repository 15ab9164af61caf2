// The results window: its headline, the grid after runs, paging the phone book window from the
// grid and the buttons, and how it hides and shows the find dialog.
#include <QHeaderView>
#include <QScrollBar>

#include "phonebook/ansitext.h"
#include "tests/search/search_windows_fixture.h"

namespace cimtekercs::testing {
namespace {

class ResultsWindowTest : public SearchWindowsTest {
 protected:
  // The phone book window of FivePeople() after a quick search for "kov" (records 1, 3, 5), with
  // the activations settled.
  void RunKov() {
    book = OpenBook(FivePeople());
    QuickRun(QStringLiteral("kov"));
    ASSERT_EQ(HitNumbers(), (std::vector<std::int32_t>{1, 3, 5}));
  }
  std::int32_t Position() const { return book->Book().Position(); }
  QString ShownSurname() const { return Child<QLineEdit>(book, "vnev")->text(); }
  // Moves the phone book away from every hit, as the user might in the meantime.
  void MoveBookTo(std::int32_t n) {
    book->UgrasAdottSzamura(n);
    book->ShowCurrentRecord();
  }

  TCimtekercs_form* book = nullptr;
};

TEST_F(ResultsWindowTest, IsASizeableWindowWithTheHeaderRowAlone) {
  EXPECT_EQ(results->windowTitle(), QStringLiteral("A keresés eredménye"));
  EXPECT_EQ(results->size(), QSize(332, 378));
  EXPECT_TRUE(results->isWindow());
  EXPECT_EQ(results->parentWidget(), nullptr);
  const Qt::WindowFlags flags = results->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(R<QCheckBox>("mutatchbox")->isChecked());
  EXPECT_EQ(R<QCheckBox>("mutatchbox")->text(), QStringLiteral("Az adatlap mutatása"));

  auto* grid = R<QTableView>("kerlista");
  const QStringList header = {QStringLiteral("Index"), QStringLiteral("Keresési mező"),
                              QStringLiteral("A mező értéke")};
  for (int column = 0; column < 3; ++column) {
    EXPECT_EQ(grid->model()->headerData(column, Qt::Horizontal).toString(), header[column]);
    EXPECT_EQ(grid->columnWidth(column), (std::array{60, 111, 132})[column]);
  }
  EXPECT_TRUE(grid->horizontalHeader()->isVisibleTo(grid));
  EXPECT_FALSE(grid->verticalHeader()->isVisibleTo(grid));
  EXPECT_EQ(grid->model()->rowCount(), 0);
  EXPECT_EQ(results->RowCount(), 1);
  EXPECT_EQ(results->SelectedRow(), 0);
  EXPECT_TRUE(grid->showGrid());
  EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(grid->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(ResultsWindowTest, HeadlineSaysWhatWasSearchedForAndWhere) {
  struct Case {
    const char* what;
    std::function<void()> set_up;  // on the shown find dialog, which then runs `button`
    const char* button;
    QString headline, caption, fields;
  };
  const QString quick_caption = QStringLiteral("Keresési mezők:");
  const Case cases[] = {
      {"typed text, default fields",
       [&] { SetText(F<QLineEdit>("szoveg"), QStringLiteral("Kovács")); }, "kigyujt1btn",
       QStringLiteral("A \"Kovács\" szóminta előfordulása az alábbi keresési mezőkben:"),
       quick_caption, QStringLiteral("Vezetéknév, Keresztnév")},
      {"all seven fields",
       [&] {
         SetText(F<QLineEdit>("szoveg"), QStringLiteral("  KOV "));
         for (const char* box : {"varoscbox", "utcacbox", "telcbox", "emailcbox", "webcbox"}) {
           F<QCheckBox>(box)->click();
         }
       },
       "kigyujt1btn",
       QStringLiteral("A \"  KOV \" szóminta előfordulása az alábbi keresési mezőkben:"),
       quick_caption, QStringLiteral("Vezetéknév, Keresztnév, Város, Utca, Telefon, email, WEB")},
      {"only WEB",
       [&] {
         SetText(F<QLineEdit>("szoveg"), QStringLiteral("www"));
         for (const char* box :
              {"vnevcbox", "knevcbox", "varoscbox", "utcacbox", "telcbox", "emailcbox"}) {
           F<QCheckBox>(box)->setChecked(false);
         }
       },
       "kigyujt1btn",
       QStringLiteral("A \"www\" szóminta előfordulása az alábbi keresési mezőkben:"),
       quick_caption, QStringLiteral("WEB")},
      {"detailed, surname and telephone",
       [&] {
         F<QTabWidget>("PageControl1")->setCurrentIndex(Tfinddialog::kDetailedPage);
         SetText(F<QLineEdit>("vnev"), QStringLiteral("kov"));
         SetText(F<QLineEdit>("tel"), QStringLiteral("06"));
       },
       "kigyujt2btn", QStringLiteral("A részletes keresés eredménye:"),
       QStringLiteral("Keresési mezők (rövidítve, kezdőbetűvel):"), QStringLiteral("Vt")},
  };
  OpenBook(FivePeople());
  for (const Case& c : cases) {
    ShowFind();
    c.set_up();
    Run(c.button);
    ASSERT_TRUE(results->isVisible()) << c.what;
    EXPECT_EQ(Shown("Label1"), c.headline) << c.what;
    EXPECT_EQ(Shown("Label2"), c.caption) << c.what;
    EXPECT_EQ(Shown("Label_kermezok"), c.fields) << c.what;
    CloseResults();
  }
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ResultsWindowTest, ASecondRunWhileShownReplacesTheRowsButNotTheHeadline) {
  RunKov();
  ShowFind();
  SetText(F<QLineEdit>("szoveg"), QStringLiteral("nagy"));
  Run("kigyujt1btn");
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(results->SelectedRow(), 1);
  EXPECT_EQ(Shown("Label1"),
            QStringLiteral("A \"kov\" szóminta előfordulása az alábbi keresési mezőkben:"));
}

TEST_F(ResultsWindowTest, ShownWhileTheThirdPageIsActiveItReportsAnError) {
  RunKov();
  CloseResults();
  const QString headline = Shown("Label1");
  F<QTabWidget>("PageControl1")->setCurrentIndex(Tfinddialog::kReplacePage);
  results->ShowResults();
  EXPECT_TRUE(results->isVisible());
  ASSERT_EQ(Messages(), QStringList{QStringLiteral("Hiba|Hiba a keresési modulban!")});
  EXPECT_EQ(TDialogs::Log().back().icon, QMessageBox::Critical);
  EXPECT_EQ(Shown("Label1"), headline);
}

TEST_F(ResultsWindowTest, RowsOfABookChangedSinceTheRunAreClearedNotPaged) {
  RunKov();
  // Record 2 goes: the hits' numbers 3 and 5 now name other people.
  book->UgrasAdottSzamura(2);
  book->ShowCurrentRecord();
  TDialogs::SetNextAnswer(QMessageBox::Yes);
  book->TorlesClick();
  ASSERT_EQ(main->StatusPanelText(0), QStringLiteral("4:2"));

  R<QPushButton>("kovbtn")->click();
  EXPECT_EQ(results->RowCount(), 1);
  EXPECT_EQ(Shown("Label1"), Tcimtekercs_kereses_eredmeny::kStaleNote);
  EXPECT_EQ(main->StatusPanelText(0), QStringLiteral("4:2"));

  // A new run pages again.
  QuickRun(QStringLiteral("kov"));
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{1, 2, 4}));
  R<QPushButton>("kovbtn")->click();
  R<QPushButton>("kovbtn")->click();
  EXPECT_EQ(main->StatusPanelText(0), QStringLiteral("4:4"));
}

TEST_F(ResultsWindowTest, ARunSelectsItsFirstHitWithoutPaging) {
  RunKov();
  const std::int32_t before = Position();
  const QString surname = ShownSurname();
  auto* grid = R<QTableView>("kerlista");
  EXPECT_EQ(results->SelectedRow(), 1);
  EXPECT_EQ(grid->rowAt(0), 0);  // the first hit stands right under the header row
  EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("1"));
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("Vezetéknév"));
  EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QStringLiteral("Kovács"));
  // Whose the hit is, after the three columns of the result table.
  EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Név"));
  EXPECT_EQ(grid->model()->index(0, 3).data().toString(), QStringLiteral("Kovács Béla"));
  EXPECT_EQ(grid->model()->index(1, 3).data().toString(), QStringLiteral("Kovácsné Éva"));
  EXPECT_EQ(Position(), before);
  EXPECT_EQ(ShownSurname(), surname);

  // The next hit is paged to at once.
  R<QPushButton>("kovbtn")->click();
  EXPECT_EQ(results->SelectedRow(), 2);
  EXPECT_EQ(Position(), 3);
  EXPECT_EQ(ShownSurname(), QStringLiteral("Kovácsné"));
  EXPECT_EQ(main->StatusPanelText(0), QStringLiteral("5:3"));
}

TEST_F(ResultsWindowTest, SelectingAHitRowPagesToItsRecord) {
  RunKov();
  ClickRow(3);
  EXPECT_EQ(results->SelectedRow(), 3);
  EXPECT_EQ(Position(), 5);
  EXPECT_EQ(ShownSurname(), QStringLiteral("Kovách"));
  EXPECT_EQ(main->StatusPanelText(0), QStringLiteral("5:5"));

  auto* grid = R<QTableView>("kerlista");
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_EQ(results->SelectedRow(), 2);
  EXPECT_EQ(Position(), 3);

  // Ctrl+click on the selected row keeps it selected: there is always a row to step from.
  const QModelIndex second = grid->model()->index(1, 0);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    grid->visualRect(second).center());
  EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(results->SelectedRow(), 2);
}

TEST_F(ResultsWindowTest, StepButtonsStayAtTheEndsAndShowTheRecordAgain) {
  RunKov();
  MoveBookTo(2);
  R<QPushButton>("elozobtn")->click();
  EXPECT_EQ(results->SelectedRow(), 1);
  EXPECT_EQ(Position(), 1);

  ClickRow(3);
  MoveBookTo(2);
  R<QPushButton>("kovbtn")->click();
  EXPECT_EQ(results->SelectedRow(), 3);
  EXPECT_EQ(Position(), 5);

  R<QPushButton>("elozobtn")->click();
  EXPECT_EQ(results->SelectedRow(), 2);
  EXPECT_EQ(Position(), 3);
}

TEST_F(ResultsWindowTest, WithoutTheCheckBoxTheSelectionMovesAlone) {
  RunKov();
  R<QCheckBox>("mutatchbox")->click();
  MoveBookTo(4);
  auto* grid = R<QTableView>("kerlista");
  ClickRow(3);
  EXPECT_EQ(results->SelectedRow(), 3);
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_EQ(results->SelectedRow(), 2);
  R<QPushButton>("kovbtn")->click();
  EXPECT_EQ(results->SelectedRow(), 3);
  R<QPushButton>("elozobtn")->click();
  R<QPushButton>("elozobtn")->click();
  R<QPushButton>("elozobtn")->click();
  EXPECT_EQ(results->SelectedRow(), 1);
  EXPECT_EQ(Position(), 4);
  EXPECT_EQ(ShownSurname(), QStringLiteral("Szabó"));
}

TEST_F(ResultsWindowTest, ARunWithoutHitsWhileShownLeavesTheHeaderRowAlone) {
  RunKov();
  ShowFind();
  SetText(F<QLineEdit>("szoveg"), QStringLiteral("zzz"));
  Run("kigyujt1btn");
  EXPECT_EQ(Messages(),
            QStringList{QStringLiteral(
                "Információ|Nem találtam a keresési feltételeknek megfelelő adatlapot !")});
  EXPECT_TRUE(results->isVisible());
  EXPECT_EQ(results->RowCount(), 1);
  EXPECT_EQ(results->SelectedRow(), 0);
  EXPECT_EQ(R<QTableView>("kerlista")->model()->rowCount(), 0);

  MoveBookTo(2);
  R<QPushButton>("kovbtn")->click();
  R<QPushButton>("elozobtn")->click();
  results->kerlistaSelectCell(0);
  results->ShowSelectedHit(0);
  results->ShowSelectedHit(1);
  EXPECT_EQ(Position(), 2);
  EXPECT_EQ(results->SelectedRow(), 0);
}

TEST_F(ResultsWindowTest, ActivationHidesTheFindDialogAndBezarBringsItBack) {
  RunKov();  // the run shows the results window, which hid the find dialog when it became active
  EXPECT_FALSE(find->isVisible());

  R<QPushButton>("BitBtn3")->click();
  EXPECT_TRUE(find->isVisible());
  EXPECT_FALSE(results->isVisible());

  // Esc presses "&Bezár".
  results->ShowResults();
  ASSERT_TRUE(QTest::qWaitForWindowActive(results.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !find->isVisible(); }));
  QTest::keyClick(R<QTableView>("kerlista"), Qt::Key_Escape);
  EXPECT_TRUE(find->isVisible());
  EXPECT_FALSE(results->isVisible());

  // The close box only hides the window.
  results->ShowResults();
  ASSERT_TRUE(QTest::qWaitForWindowActive(results.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !find->isVisible(); }));
  EXPECT_TRUE(results->close());
  EXPECT_FALSE(results->isVisible());
  EXPECT_FALSE(find->isVisible());
}

TEST_F(ResultsWindowTest, AClosedPhoneBookWindowIsNeverPaged) {
  RunKov();
  QPointer<TCimtekercs_form> gone = book;
  ASSERT_TRUE(book->CloseWindow());
  book = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }));
  EXPECT_EQ(main->ActiveBook(), nullptr);

  R<QPushButton>("kovbtn")->click();
  EXPECT_EQ(results->SelectedRow(), 2);
  ClickRow(3);
  EXPECT_EQ(results->SelectedRow(), 3);
  R<QPushButton>("elozobtn")->click();
  EXPECT_EQ(results->SelectedRow(), 2);

  // A phone book window activated since then is the one paged, with the numbers of the rows.
  book = OpenBook({{"Első", "", "", "", {}, {}},
                   {"Második", "", "", "", {}, {}},
                   {"Harmadik", "", "", "", {}, {}}});
  R<QPushButton>("kovbtn")->click();
  EXPECT_EQ(book->Book().Current(), nullptr);  // record 5 of three: none is current
  EXPECT_EQ(Position(), 4);
  R<QPushButton>("elozobtn")->click();
  EXPECT_EQ(Position(), 3);
  EXPECT_EQ(ShownSurname(), QStringLiteral("Harmadik"));
}

}  // namespace
}  // namespace cimtekercs::testing
