/*
 * Builds the main window, the find dialog and the results window, wires each to the others and
 * opens the results window over the main window's MDI area before the main window is shown.
 * Message boxes are scripted from before any window exists until after all are destroyed, and
 * TearDown fails the test when a scripted box went unanswered. OpenBook fills a new phone book
 * window through BeginRecord and CommitRecord. The run helpers drive the find dialog through child
 * widgets looked up by object name and wait on window activation and focus instead of fixed
 * delays.
 */
#include "tests/search/search_windows_fixture.h"

#include <QMdiArea>

#include "phonebook/ansitext.h"

namespace cimtekercs::testing {

namespace {

// Converts UTF-8 test text into the byte encoding the records hold, so stored fields compare as
// the window stores them.
std::string Ansi(const std::string& utf8) {
  return ansitext::FromUtf8(utf8);
}

// Converts each element in order; an empty vector gives an empty vector.
std::vector<std::string> Ansi(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const std::string& text : utf8) out.push_back(Ansi(text));
  return out;
}

}  // namespace

// The order fixes the record numbers: OpenBook commits these people as records 1 to 5.
std::vector<Person> FivePeople() {
  return {
      {"Kovács", "Béla", "Budapest", "Fő utca", {"06 1 234 5678"}, {}},
      {"Nagy", "Anna", "Szeged", "Béke tér", {"+36 62 111 222"}, {}},
      {"Kovácsné", "Éva", "Pécs", "Rákóczi út", {"06 72 333 444"}, {"www.kovacsne.hu"}},
      {"Szabó", "Ödön", "Eger", "Dózsa György út", {}, {}},
      {"Kovách", "Imre", "Győr", "Széchenyi tér", {"70 555 6666", "06 96 777 888"}, {}},
  };
}

void SearchWindowsTest::SetUp() {
  // Started before the windows are built, so a message box raised while they are constructed is
  // already scripted.
  TDialogs::StartScript();
  main = std::make_unique<Tmainform>();
  find = std::make_unique<Tfinddialog>(*main, main.get());
  // The results window takes the main window and the find dialog by reference, which is why it is
  // built after both and reset before them in TearDown.
  results = std::make_unique<Tcimtekercs_kereses_eredmeny>(*main, *find);
  find->SetResultsWindow(results.get());
  main->SetFindDialog(find.get());
  main->SetResultsWindow(results.get());
  // Needs the main window's MDI area, so it follows the construction of the main window.
  results->OpenOver(main->MdiArea());
  main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
}

void SearchWindowsTest::TearDown() {
  QStringList unanswered;
  for (const auto& asked : TDialogs::Log()) {
    if (!asked.answered) unanswered << asked.title + QStringLiteral(": ") + asked.text;
  }
  EXPECT_TRUE(unanswered.isEmpty()) << unanswered.join('|').toStdString();
  // Destroyed in reverse order of construction, so no window outlives a window it refers to.
  results.reset();
  find.reset();
  main.reset();
  // Stopped only after every window is gone, so boxes raised while the windows close are still
  // scripted.
  TDialogs::StopScript();
}

TCimtekercs_form* SearchWindowsTest::OpenBook(const std::vector<Person>& people) {
  main->New1Click();
  TCimtekercs_form* book = main->ActivePhoneBook();
  EXPECT_NE(book, nullptr);
  // Returns null after the failed expectation, so callers must check before using the book.
  if (!book) return nullptr;
  for (const Person& p : people) {
    // Starts from a zeroed record, so every field and slot the person does not fill stays empty.
    TAdatlap record = TAdatlap::Zeroed();
    record.vnev.Store(Ansi(p.vnev));
    record.knev.Store(Ansi(p.knev));
    record.varos.Store(Ansi(p.varos));
    record.utca.Store(Ansi(p.utca));
    StoreSlotList(record.tel, Ansi(p.tel));
    StoreSlotList(record.web, Ansi(p.web));
    // Each commit is preceded by BeginRecord, as the window does it.
    book->Book().BeginRecord();
    EXPECT_TRUE(book->Book().CommitRecord(record, book->Prompts()));
  }
  // Nothing to save when it closes: the tests close it without the question.
  book->Book().SetModified(false);
  // The main window may report the new book as active only after the event loop runs, so this
  // polls.
  EXPECT_TRUE(QTest::qWaitFor([&] { return main->ActiveBook() == book; }));
  return book;
}

void SearchWindowsTest::ShowFind() {
  main->FindButtonClick();
  ASSERT_TRUE(QTest::qWaitForWindowActive(find.get()));
  // The focus arrives with the activation, a little after the window system reports it.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return QApplication::activeWindow() == find.get() && QApplication::focusWidget(); }));
}

void SearchWindowsTest::Run(const char* button) {
  auto* start = F<QPushButton>(button);
  ASSERT_TRUE(start->isEnabled()) << button;
  const auto messages = TDialogs::Log().size();
  start->click();
  // A new log entry means the click raised a message box instead of showing results. For example,
  // a log of 2 entries before the click and 2 after means no box appeared, so it waits for the
  // results window.
  if (TDialogs::Log().size() == messages) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(results.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find->isVisible(); }));
  }
}

void SearchWindowsTest::QuickRun(const QString& text) {
  // Opens the dialog only when it is hidden, so consecutive quick runs reuse the open dialog.
  if (!find->isVisible()) ShowFind();
  F<QTabWidget>("PageControl1")->setCurrentIndex(Tfinddialog::kQuickPage);
  SetText(F<QLineEdit>("szoveg"), text);
  Run("kigyujt1btn");
}

void SearchWindowsTest::CloseResults() {
  results->close();
  // Checks that close hides the window at once, without waiting on the event loop.
  ASSERT_FALSE(results->isVisible());
}

void SearchWindowsTest::SetText(QLineEdit* edit, const QString& text) {
  // As the user replaces the text, without the key events (not every letter has a key here).
  edit->selectAll();
  edit->insert(text);
}

QStringList SearchWindowsTest::Messages() {
  QStringList messages;
  for (const auto& asked : TDialogs::Log()) {
    if (asked.kind == TDialogs::Kind::Message) messages << asked.title + '|' + asked.text;
  }
  return messages;
}

void SearchWindowsTest::ClickRow(int row) {
  auto* grid = R<QTableView>("kerlista");
  // The 1-based row becomes the 0-based model row; column 1 is the cell clicked.
  const QModelIndex index = grid->model()->index(row - 1, 1);
  // Scrolled first because an off-screen row's visual rect lies outside the viewport and the click
  // would miss it.
  grid->scrollTo(index);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

std::vector<std::int32_t> SearchWindowsTest::HitNumbers() const {
  std::vector<std::int32_t> numbers;
  // One number per hit, in the order the results window holds them.
  for (const TTalalat& hit : results->Hits()) numbers.push_back(hit.Index);
  return numbers;
}

}  // namespace cimtekercs::testing
