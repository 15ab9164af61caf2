// The results window: its headline, the grid after runs, paging the phone book window from the
// grid and the buttons, and how it hides and shows the find dialog.
#include <QHeaderView>
#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>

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
  EXPECT_EQ(results->size(), QSize(332 + 132, 378));  // the result table and the "Név" column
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
  }
  // The value column takes the rest of the grid's width (TheValueColumnTakesTheSpareWidth...).
  EXPECT_EQ(grid->columnWidth(0), 60);
  EXPECT_EQ(grid->columnWidth(1), 111);
  EXPECT_EQ(grid->columnWidth(3), 132);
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

// Every run retitles the window, also while it stays in view: its text, its newly ticked fields,
// the detailed search.
TEST_F(ResultsWindowTest, ASecondRunWhileShownReplacesTheRowsAndTheHeadline) {
  RunKov();
  ShowFind();
  SetText(F<QLineEdit>("szoveg"), QStringLiteral("nagy"));
  F<QCheckBox>("varoscbox")->click();
  Run("kigyujt1btn");
  ASSERT_TRUE(results->isVisible());
  EXPECT_EQ(HitNumbers(), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(results->SelectedRow(), 1);
  EXPECT_EQ(Shown("Label1"),
            QStringLiteral("A \"nagy\" szóminta előfordulása az alábbi keresési mezőkben:"));
  EXPECT_EQ(Shown("Label_kermezok"), QStringLiteral("Vezetéknév, Keresztnév, Város"));

  ShowFind();
  F<QTabWidget>("PageControl1")->setCurrentIndex(Tfinddialog::kDetailedPage);
  SetText(F<QLineEdit>("vnev"), QStringLiteral("kov"));
  Run("kigyujt2btn");
  ASSERT_TRUE(results->isVisible());
  EXPECT_EQ(Shown("Label1"), QStringLiteral("A részletes keresés eredménye:"));
  EXPECT_EQ(Shown("Label2"), QStringLiteral("Keresési mezők (rövidítve, kezdőbetűvel):"));
  EXPECT_EQ(Shown("Label_kermezok"), QStringLiteral("V"));
  EXPECT_TRUE(Messages().isEmpty());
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

TEST_F(ResultsWindowTest, RowsOfABookSortedSinceTheRunAreClearedNotPaged) {
  RunKov();
  book->RendezesClick();
  R<QPushButton>("kovbtn")->click();
  EXPECT_EQ(results->RowCount(), 1);
  EXPECT_EQ(Shown("Label1"), Tcimtekercs_kereses_eredmeny::kStaleNote);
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

// A click on the selected row moves no selection, and pages all the same: the first hit right
// after a run, and any hit clicked again after the user paged elsewhere.
TEST_F(ResultsWindowTest, AClickOnTheSelectedHitPagesToItToo) {
  RunKov();
  struct Step {
    std::int32_t book_at;  // where the user left the phone book before the click
    int row;
    std::int32_t paged;
  };
  for (const Step step : {Step{2, 1, 1}, Step{4, 1, 1}, Step{2, 3, 5}, Step{4, 3, 5}}) {
    SCOPED_TRACE(step.row);
    MoveBookTo(step.book_at);
    ClickRow(step.row);
    EXPECT_EQ(results->SelectedRow(), step.row);
    EXPECT_EQ(Position(), step.paged);
  }
  // Without the check box a click only selects.
  R<QCheckBox>("mutatchbox")->click();
  MoveBookTo(2);
  ClickRow(3);
  EXPECT_EQ(Position(), 2);
}

// A widened window gives the value column the spare width, the "Név" column stays beside it, and
// the value's tool tip holds the whole value however narrow the column.
TEST_F(ResultsWindowTest, TheValueColumnTakesTheSpareWidthAndTipsTheWholeValue) {
  const QString web = QStringLiteral("https://www.kovacs-es-tarsa-example.hu/a");
  ASSERT_EQ(web.size(), 40);
  book = OpenBook({{"Kovács", "", "", "", {}, {web.toStdString()}}});
  ShowFind();
  F<QCheckBox>("webcbox")->click();
  QuickRun(QStringLiteral("https"));
  ASSERT_EQ(HitNumbers(), (std::vector<std::int32_t>{1}));

  auto* grid = R<QTableView>("kerlista");
  const int last = grid->model()->columnCount() - 1;
  const auto right_end = [&] {
    return grid->columnViewportPosition(last) + grid->columnWidth(last);
  };
  EXPECT_EQ(right_end(), grid->viewport()->width());
  const int before = grid->columnWidth(2);
  results->resize(results->width() + 200, results->height());
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid->columnWidth(2) == before + 200; }));
  EXPECT_EQ(right_end(), grid->viewport()->width());
  EXPECT_EQ(grid->columnWidth(0), 60);
  EXPECT_EQ(grid->columnWidth(last), 132);

  const QModelIndex value = grid->model()->index(0, 2);
  EXPECT_EQ(value.data().toString(), web);
  const QPoint at = grid->visualRect(value).center();
  QHelpEvent tip(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
  QCoreApplication::sendEvent(grid->viewport(), &tip);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::isVisible(); }));
  EXPECT_EQ(QToolTip::text(), web);
  QToolTip::hideText();
}

// It first opens beside the active phone book window, covering as little of it as the screen
// allows, below the main window's menu and tool bar; closed and opened again it stands where the
// user left it.
TEST_F(ResultsWindowTest, OpensBesideTheActiveBookAndComesBackWhereLeft) {
  const QRect screen = main->screen()->availableGeometry();
  enum class Side { Right, Left, Squeezed };
  struct Case {
    int main_x;  // from the screen's left
    int width;   // of the results window
    Side side;
  };
  // Room right of the book, room only left of it, and room on neither side: then it covers less
  // than half of the book.
  const Case cases[] = {{5, 300, Side::Right},
                        {screen.width() - 460, 300, Side::Left},
                        {5, Tcimtekercs_kereses_eredmeny::kWidth, Side::Squeezed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.main_x);
    const QPoint main_at = screen.topLeft() + QPoint(c.main_x, 5);
    main->move(main_at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->pos() == main_at; }));
    results = std::make_unique<Tcimtekercs_kereses_eredmeny>(*main, *find);
    results->resize(c.width, results->height());
    find->SetResultsWindow(results.get());
    main->SetResultsWindow(results.get());
    results->OpenOver(main->MdiArea());
    RunKov();
    const QMdiSubWindow* frame = main->MdiArea()->currentSubWindow();
    ASSERT_EQ(frame->widget(), book);
    const QRect book_at(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    const QRect placed = results->frameGeometry();
    const QRect covered = placed.intersected(book_at);
    EXPECT_TRUE(screen.contains(placed));
    EXPECT_GE(placed.top(), main->MdiArea()->mapToGlobal(QPoint(0, 0)).y());
    switch (c.side) {
      case Side::Right:
        EXPECT_EQ(placed.left(), book_at.right() + 1);
        EXPECT_EQ(placed.top(), book_at.top());
        break;
      case Side::Left:
        EXPECT_EQ(placed.right(), book_at.left() - 1);
        break;
      case Side::Squeezed:
        EXPECT_LT(covered.width(), book_at.width() / 2);
        break;
    }
    if (c.side != Side::Squeezed) {
      EXPECT_TRUE(covered.isEmpty());
    }
    CloseResults();
    ASSERT_TRUE(book->CloseWindow());
  }

  RunKov();
  CloseResults();
  results->move(40, 30);
  QuickRun(QStringLiteral("kov"));
  ASSERT_TRUE(results->isVisible());
  EXPECT_EQ(results->pos(), QPoint(40, 30));
}

// The line under the grid counts the hits of the latest run; the headline keeps its text.
TEST_F(ResultsWindowTest, ALineUnderTheGridCountsTheHits) {
  RunKov();
  EXPECT_EQ(Shown("Talalatszam"), QStringLiteral("Találatok száma: 3"));
  const QWidget* grid = R<QTableView>("kerlista");
  EXPECT_GT(R<QLabel>("Talalatszam")->y(), grid->y() + grid->height() - 1);
  QuickRun(QStringLiteral("nagy"));
  EXPECT_EQ(Shown("Talalatszam"), QStringLiteral("Találatok száma: 1"));
  QuickRun(QStringLiteral("senki"));
  EXPECT_EQ(Shown("Talalatszam"), QStringLiteral("Találatok száma: 0"));
}

// A click below the last row or a double click there leaves the selected hit selected, so the
// step buttons still go on from it.
TEST_F(ResultsWindowTest, AClickOnTheEmptyGridKeepsTheSelection) {
  RunKov();
  ClickRow(2);
  ASSERT_EQ(Position(), 3);
  auto* grid = R<QTableView>("kerlista");
  const QPoint empty(grid->viewport()->width() / 2, grid->viewport()->height() - 3);
  ASSERT_FALSE(grid->indexAt(empty).isValid());
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, empty);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, empty);
  EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(results->SelectedRow(), 2);
  EXPECT_EQ(Position(), 3);
  R<QPushButton>("kovbtn")->click();
  EXPECT_EQ(results->SelectedRow(), 3);
  EXPECT_EQ(Position(), 5);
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
  EXPECT_EQ(Shown("Label1"),
            QStringLiteral("A \"zzz\" szóminta előfordulása az alábbi keresési mezőkben:"));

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
