/*
 * Shows the groups of likely duplicates of one phone book window as a two-level tree and acts on
 * them. ShowFor binds the book window and calls Refresh, which runs FindDuplicates with that
 * window's session list of dismissed pairs and notes the book's revision and size. Fill then
 * builds one top row per group and one child row per record, storing in kRecordRole either the
 * record index or -1 - group number. Each action first calls RefreshedIfStale, so a book that
 * changed since the search is searched again and the click is dropped instead of acting on old
 * indices. Merging pushes one TMergeCommand; "Nem ugyanaz" pushes a TKeepApartCommand in books
 * that keep extras and otherwise adds to the session's dismissed pairs.
 */
#include "duplicates/duplicateswindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <set>

#include "bookwindow/cimtekercs_form.h"
#include "duplicates/commitwarning.h"
#include "duplicates/keepapartcommand.h"
#include "duplicates/keptapart.h"
#include "duplicates/mergecommand.h"
#include "duplicates/mergedialog.h"
#include "duplicates/rulenames.h"
#include "phonebook/ansitext.h"
#include "widgets/blockprogress.h"
#include "widgets/dialogs.h"
#include "widgets/enteractivates.h"
#include "widgets/errorreport.h"
#include "widgets/windowplacement.h"

namespace cimtekercs::duplicates {
namespace {

// Set only through SetMergeDialogScript; when dialogs are scripted and no script is set, every
// merge is treated as declined.
std::function<bool(TOsszevonas&)> merge_dialog_script;

// "Nem ugyanaz" of each phone book window, for as long as the window lives.
std::map<const QObject*, TDismissedPairs>& DismissedOf() {
  // Keyed by the book window's address; ShowFor erases the entry when that window is destroyed, so
  // a later window at the same address starts with no dismissed pairs.
  static std::map<const QObject*, TDismissedPairs> dismissed;
  return dismissed;
}

// Records hold their text as stored bytes, converted here to UTF-8 for Qt.
QString Shown(std::string_view bytes) {
  return QString::fromStdString(ansitext::ToUtf8(bytes));
}

// At most `most` distinct texts, then "…".
QString Joined(const QStringList& texts, const QString& between, int most = 3) {
  // Keeps first-seen order and drops empty and repeated texts; e.g. a, b, a, c, d with most 3 and
  // " / " give "a / b / c / …".
  QStringList distinct;
  for (const QString& text : texts) {
    if (!text.isEmpty() && !distinct.contains(text)) distinct << text;
  }
  if (distinct.size() > most) {
    distinct = distinct.mid(0, most);
    distinct << QStringLiteral("…");
  }
  return distinct.join(between);
}

}  // namespace

TDuplikatumok::TDuplikatumok(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Duplikatumok"));
  setWindowTitle(QStringLiteral("Duplikátumok"));
  resize(760, 420);
  csoportok = new QTreeWidget(this);
  csoportok->setObjectName(QStringLiteral("csoportok"));
  csoportok->setHeaderLabels({QStringLiteral("Adatlap"), QStringLiteral("Név"),
                              QStringLiteral("Egyezés"), QStringLiteral("Érték")});
  csoportok->setColumnWidth(0, 90);
  csoportok->setColumnWidth(1, 220);
  csoportok->setColumnWidth(2, 180);
  csoportok->setRootIsDecorated(true);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("summary"));
  merge_ = new QPushButton(QStringLiteral("Ö&sszevonás..."), this);
  merge_->setObjectName(QStringLiteral("OsszevonasButton"));
  not_same_ = new QPushButton(QStringLiteral("&Nem ugyanaz"), this);
  not_same_->setObjectName(QStringLiteral("NemUgyanazButton"));
  not_same_->setToolTip(
      QStringLiteral("A kiválasztott adatlap nem ugyanaz a személy, mint a "
                     "csoport többi tagja (ebben a munkamenetben)"));
  auto* refresh = new QPushButton(QStringLiteral("&Frissítés"), this);
  refresh->setObjectName(QStringLiteral("FrissitesButton"));
  auto* close_button = new QPushButton(QStringLiteral("&Bezárás"), this);
  close_button->setObjectName(QStringLiteral("BezarasButton"));
  warn_ =
      new QCheckBox(QStringLiteral("Fi&gyelmeztetés felvételkor, ha a személy már szerepel"), this);
  warn_->setObjectName(QStringLiteral("FigyelmeztetesCheck"));

  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {merge_, not_same_, refresh}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(close_button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary_);
  layout->addWidget(csoportok);
  layout->addWidget(warn_);
  layout->addLayout(buttons);

  connect(csoportok, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { RunCommand(this, [&] { csoportokClick(item); }); });
  // The buttons follow the current row, which keyboard moves change as well as clicks.
  connect(csoportok, &QTreeWidget::currentItemChanged, this, &TDuplikatumok::UpdateButtons);
  // A click, and so a double click, pages the book to the row's record: Enter does too.
  ActOnEnter(csoportok, [this](const QModelIndex&) {
    RunCommand(this, [this] { csoportokClick(csoportok->currentItem()); });
  });
  connect(merge_, &QPushButton::clicked, this,
          [this] { RunCommand(this, [this] { OsszevonasClick(); }); });
  connect(not_same_, &QPushButton::clicked, this,
          [this] { RunCommand(this, [this] { NemUgyanazClick(); }); });
  connect(refresh, &QPushButton::clicked, this,
          [this] { RunCommand(this, [this] { Refresh(); }); });
  connect(close_button, &QPushButton::clicked, this, &QWidget::close);
  // SetCommitWarningEnabled takes no book, so the checkbox sets one setting for all books; ShowFor
  // reloads it on each showing.
  connect(warn_, &QCheckBox::toggled, this, [](bool on) { SetCommitWarningEnabled(on); });
  // No row is current yet, so both merge and "Nem ugyanaz" start disabled.
  UpdateButtons();
}

TDuplikatumok* TDuplikatumok::Of(QWidget* frame) {
  // Only a direct child of `frame` counts, so each main window has one duplicates window, parented
  // to it.
  if (auto* window = frame->findChild<TDuplikatumok*>(QString(), Qt::FindDirectChildrenOnly)) {
    return window;
  }
  return new TDuplikatumok(frame);
}

void TDuplikatumok::SetMergeDialogScript(std::function<bool(TOsszevonas&)> script) {
  merge_dialog_script = std::move(script);
}

void TDuplikatumok::ShowFor(TCimtekercs_form* book) {
  // The first showing for a book window makes its empty dismissed-pairs entry and hooks its
  // destruction; the count check keeps later showings from connecting again.
  if (book && DismissedOf().count(book) == 0) {
    DismissedOf()[book];
    connect(book, &QObject::destroyed, this, [this](QObject* gone) {
      // Erased by the destroyed object's address, so the entry goes even when this window is bound
      // to another book by then.
      DismissedOf().erase(gone);
      // The rows name records of a book that is gone: once it has gone, the list empties.
      QTimer::singleShot(0, this, [this] {
        if (!book_) Refresh();
      });
    });
  }
  book_ = book;
  // Reloaded on every showing, so the checkbox reflects the current setting.
  warn_->setChecked(CommitWarningEnabled());
  PlaceBesideOnce(this, parentWidget());
  show();
  raise();
  activateWindow();
  Refresh();
}

bool TDuplikatumok::Refresh() {
  // Cleared first, so a bookless or cancelled search leaves no old rows and Selected finds
  // nothing.
  groups_.clear();
  csoportok->clear();
  if (!book_) {
    summary_->setText(QStringLiteral("Nincs megnyitott címtekercs."));
    UpdateButtons();
    return false;
  }
  setWindowTitle(QStringLiteral("Duplikátumok - ") + book_->windowTitle());
  // The tooltip says where a dismissal is kept, matching NemUgyanazClick: in the cards for books
  // that keep extras, otherwise only in this session.
  not_same_->setToolTip(book_->Book().KeepsExtras()
                            ? QStringLiteral("A kiválasztott adatlap nem ugyanaz a személy, mint a "
                                             "csoport többi tagja (a névjegyekben megőrizve)")
                            : QStringLiteral("A kiválasztott adatlap nem ugyanaz a személy, mint a "
                                             "csoport többi tagja (ebben a munkamenetben)"));
  const TAdatlapLista& book = book_->Book();
  TBlockProgress progress(this, QStringLiteral("Duplikátumok keresése"),
                          QStringLiteral("Átnézett személyek: %1 / %2"), kQuietRecords);
  // Receives the numbers and addresses too common to count as matches; only their count is shown,
  // in the summary.
  std::vector<TDuplicateMatch> shared;
  // operator[] makes an empty dismissed list if this book window has none yet.
  auto found = FindDuplicates(book, &DismissedOf()[book_.data()], std::ref(progress), &shared);
  // The book may have gone while the progress let the event loop run.
  if (!found || !book_) {
    summary_->setText(QStringLiteral("A keresés megszakadt."));
    UpdateButtons();
    return false;
  }
  groups_ = std::move(*found);
  shared_values_ = shared.size();
  // Revision and size together mark the book as searched; RefreshedIfStale compares both before
  // any action uses a record index.
  revision_ = book.Revision();
  size_ = book.ListSize();
  Fill();
  return true;
}

void TDuplikatumok::Fill() {
  const TAdatlapLista& book = book_->Book();
  QList<QTreeWidgetItem*> rows;
  std::size_t records = 0;
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    const TDuplicateGroup& group = groups_[g];
    records += group.records.size();
    QStringList numbers, names, values;
    for (const std::size_t r : group.records) {
      // Shown 1-based: record index 0 appears as 1.
      numbers << QString::number(r + 1);
      names << Shown(ShownName(book.Record(r)));
    }
    for (const auto& match : group.matches) values << Shown(match.value);
    // The group row lists every record number but at most three distinct names and three distinct
    // values.
    auto* top = new QTreeWidgetItem({numbers.join(QStringLiteral(", ")),
                                     Joined(names, QStringLiteral(" / ")), RuleNames(group.Rules()),
                                     Joined(values, QStringLiteral("; "))});
    // Group rows store -1 - g, always negative (group 0 gives -1, group 2 gives -3); record rows
    // store the index, 0 or more, so the sign tells the two apart.
    top->setData(0, kRecordRole, -1 - static_cast<qlonglong>(g));
    for (const std::size_t r : group.records) {
      TRuleSet rules = 0;
      QStringList own;
      // A record row shows only the matches it takes part in: their rules ORed together and their
      // values.
      for (const auto& match : group.matches) {
        if (std::find(match.records.begin(), match.records.end(), r) == match.records.end())
          continue;
        rules |= match.rule;
        own << Shown(match.value);
      }
      auto* child =
          new QTreeWidgetItem(top, {QString::number(r + 1), Shown(ShownName(book.Record(r))),
                                    RuleNames(rules), Joined(own, QStringLiteral("; "))});
      child->setData(0, kRecordRole, static_cast<qlonglong>(r));
    }
    rows << top;
  }
  csoportok->addTopLevelItems(rows);
  // E.g. two groups of 2 and 3 records give "2 csoport, 5 adatlap".
  QString summary = groups_.empty()
                        ? QStringLiteral("Nincs ismétlődő személy.")
                        : QStringLiteral("%1 csoport, %2 adatlap").arg(groups_.size()).arg(records);
  // The common values are told even when there are no groups, since they may be why a pair was not
  // found.
  if (shared_values_ > 0) {
    summary += QStringLiteral(
                   " %1 telefonszám vagy e-mail-cím sok különböző névhez tartozik, nem "
                   "számít egyezésnek.")
                   .arg(shared_values_);
  }
  summary_->setText(summary);
  UpdateButtons();
}

bool TDuplikatumok::Selected(std::size_t* group, std::optional<std::size_t>* record) const {
  const QTreeWidgetItem* item = csoportok->currentItem();
  if (!item) return false;
  const qlonglong data = item->data(0, kRecordRole).toLongLong();
  // A group row: its number comes back as -1 - data, e.g. -3 gives group 2.
  if (data < 0) {
    *group = static_cast<std::size_t>(-1 - data);
    record->reset();
  } else {
    *group = static_cast<std::size_t>(-1 - item->parent()->data(0, kRecordRole).toLongLong());
    *record = static_cast<std::size_t>(data);
  }
  // Callers index groups_ with `group` only after this returns true.
  return *group < groups_.size();
}

void TDuplikatumok::UpdateButtons() {
  std::size_t group = 0;
  std::optional<std::size_t> record;
  const bool selected = Selected(&group, &record);
  merge_->setEnabled(selected);
  // Short-circuits before indexing groups_ when nothing is selected; a group row needs exactly two
  // records, as larger groups give no single pair.
  not_same_->setEnabled(selected && (record || groups_[group].records.size() == 2));
}

bool TDuplikatumok::RefreshedIfStale() {
  // A lost book, or any change of revision or record count, means the indices in groups_ may name
  // other records.
  if (book_ && book_->Book().Revision() == revision_ && book_->Book().ListSize() == size_)
    return false;
  Refresh();
  return true;
}

void TDuplikatumok::csoportokClick(QTreeWidgetItem* item) {
  // A stale list is rebuilt and the click dropped, since its row may no longer exist.
  if (!item || !book_ || RefreshedIfStale()) return;
  const qlonglong data = item->data(0, kRecordRole).toLongLong();
  // A group row pages to the group's first record.
  const std::size_t record = data >= 0
                                 ? static_cast<std::size_t>(data)
                                 : groups_[static_cast<std::size_t>(-1 - data)].records.front();
  // UgrasAdottSzamura takes the 1-based number, so index 4 is page 5.
  book_->UgrasAdottSzamura(static_cast<std::int32_t>(record + 1));
  book_->ShowCurrentRecord();
}

void TDuplikatumok::OsszevonasClick() {
  std::size_t g = 0;
  std::optional<std::size_t> record;
  if (!book_ || RefreshedIfStale() || !Selected(&g, &record)) return;
  // Copied, not referenced: the modal dialog runs the event loop, and a refresh meanwhile would
  // clear groups_.
  const std::vector<std::size_t> numbers_of = groups_[g].records;
  if (numbers_of.size() > kMostMerged) {
    TDialogs::Message(this, QMessageBox::Information, QStringLiteral("Információ"),
                      QStringLiteral("Egyszerre legfeljebb %1 adatlap vonható össze; ez a csoport "
                                     "%2 adatlapból áll.")
                          .arg(kMostMerged)
                          .arg(numbers_of.size()),
                      QMessageBox::Ok);
    return;
  }
  const TAdatlapLista& book = book_->Book();
  std::vector<TMergeSource> sources;
  std::vector<std::size_t> numbers;
  for (const std::size_t r : numbers_of) {
    // Each source carries the record with its shared extras; `numbers` are the 1-based numbers for
    // the dialog.
    sources.push_back({book.Record(r), book.SharedExtras(r)});
    numbers.push_back(r + 1);
  }
  const bool keeps_extras = book.KeepsExtras();
  TOsszevonas dialog(sources, numbers, keeps_extras, this);
  const bool accepted = TDialogs::Scripted()
                            ? (merge_dialog_script ? merge_dialog_script(dialog) : false)
                            : dialog.exec() == QDialog::Accepted;
  // The book may have gone or changed while the dialog ran, so it is checked again; a false
  // LeaveShownRecord also ends the merge.
  if (!accepted || !book_ || RefreshedIfStale() || !book_->LeaveShownRecord()) return;
  const TMergedPerson merged = dialog.Merged();
  // The first record takes the merged texts and extras and the rest leave; e.g. group {4, 9, 12}
  // keeps 4 and removes 9 and 12.
  TMergeStep step{numbers_of.front(),
                  merged.texts,
                  {numbers_of.begin() + 1, numbers_of.end()},
                  merged.extras,
                  keeps_extras};
  // The whole merge is one undoable change.
  book_->PushChange(new TMergeCommand(*book_, {step}));
  // Searched again at once: the merge removed records, so the old indices are out of date.
  Refresh();
}

void TDuplikatumok::NemUgyanazClick() {
  std::size_t g = 0;
  std::optional<std::size_t> record;
  if (!book_ || RefreshedIfStale() || !Selected(&g, &record)) return;
  const auto& members = groups_[g].records;
  const TAdatlapLista& book = book_->Book();
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  // A record row pairs it with each other member, e.g. record 5 in {2, 5, 8} gives (5, 2) and (5,
  // 8); a group row of two gives its one pair, a larger one none.
  if (record) {
    for (const std::size_t other : members) {
      if (other != *record) pairs.emplace_back(*record, other);
    }
  } else if (members.size() == 2) {
    pairs.emplace_back(members[0], members[1]);
  }
  if (book.KeepsExtras()) {
    // A vCard book keeps it in the cards, as one undoable change saved as the others are.
    auto cards = KeepApart(book, pairs);
    // KeepApart returns no cards when every pair is already marked, and then nothing is pushed to
    // the undo stack.
    if (!cards.empty()) book_->PushChange(new TKeepApartCommand(*book_, std::move(cards)));
  } else {
    // Stored by the records' contents, not their indices, for as long as this book window lives.
    TDismissedPairs& dismissed = DismissedOf()[book_.data()];
    for (const auto& [a, b] : pairs) dismissed.Add(book.Record(a), book.Record(b));
  }
  // Searched again so the dismissed or marked pairs' groups change at once.
  Refresh();
}

}  // namespace cimtekercs::duplicates
