/*
 * Builds the phone book window: three panels of fields for one record, and the Edit, View and
 * Window menus that the frame merges into its bar. Menu and button handlers run through RunCommand
 * and act on the window's book document, book_. They then refill the fields, publish the status
 * and update the caption. An event filter on every field turns Enter into a move to the next
 * field, or into a new entry in a contact box. It also keeps Alt letters and the record keys away
 * from the fields. Closing asks the book first and may be refused.
 */
#include "phonebook/cimtekercs_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolBar>
#include <cstring>
#include <string>

#include "phonebook/booklock.h"
#include "phonebook/booktexts.h"
#include "phonebook/ioerror.h"

#include "phonebook/bookframe.h"
#include "widgets/contactlinks.h"
#include "widgets/dialogs.h"
#include "widgets/errorreport.h"
#include "widgets/formcontrols.h"
#include "widgets/programfont.h"
#include "widgets/toolicons.h"

namespace cimtekercs {

namespace {

// An editable box at a fixed place, one edit field tall; its list is filled only by ShowSlots or
// AddContactEntry.
QComboBox* MakeCombo(QWidget* parent, const char* name, int x, int y, int width) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(true);
  // Entries join the list only by the window's own Enter handling, duplicates and empty ones too;
  // inline completion would change what the user typed.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  combo->setGeometry(x, y, width, kEditHeight);
  return combo;
}

// Panels start hidden; SetPanelsVisible shows all three together when a book opens or a record
// command runs.
QFrame* MakePanel(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(x, y, w, h);
  panel->setVisible(false);
  return panel;
}

// Contact buttons are 90 wide and start disabled; the editTextChanged connection in CreateControls
// enables each one while its box holds non-blank text.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        ToolPicture picture, int x, int y) {
  auto* button = new QPushButton(ToolIcon(picture), caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, y, 90, kEditHeight);
  button->setEnabled(false);
  return button;
}

// Every list entry of the box in order, as stored text. Typed text counts only once Enter has
// added it, so a typed but unadded entry is not stored.
std::vector<std::string> Items(const QComboBox* combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo->count(); ++i) items.push_back(StoredText(combo->itemText(i)));
  return items;
}

// Replaces the box's list with the record's filled slots and shows the first one. With no slots it
// shows an empty text, so no stale text stays from the previous record.
template <std::size_t N, std::size_t Slots>
void ShowSlots(QComboBox* combo, const std::array<ShortString<N>, Slots>& list) {
  combo->clear();
  for (const std::string& entry : ReadSlotList(list)) combo->addItem(ShownText(entry));
  combo->setEditText(combo->count() > 0 ? combo->itemText(0) : QString());
}

// Return or keypad Enter, plain or with Shift; with Ctrl, Alt or Meta the key is left to
// shortcuts.
bool IsEnterKey(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// An Alt+letter that no access key took: the field does not take it as typing.
bool IsAltLetter(const QEvent* event) {
  // Alt with Ctrl, and any key that yields no text, are not counted.
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  return (key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier) &&
         !key->text().isEmpty();
}

}  // namespace

// Menus must exist before CreateShortcuts, which looks their items up by object name. The cleared
// handler reports to the frame whenever book_ is emptied.
TCimtekercs_form::TCimtekercs_form(TBookFrame& frame, QWidget* parent)
    : QWidget(parent), frame_(frame), prompts_(this) {
  setObjectName(QStringLiteral("Cimtekercs_form"));
  setFont(ProgramFont());
  setFixedSize(kClientWidth, kClientHeight);
  CreateControls();
  CreateMenus();
  CreateShortcuts();
  book_.SetClearedHandler([this] { frame_.BookCleared(this); });
  // FormCreate: the caption names the new document.
  UpdateCaption();
}

// Drops the handler that captures this window, so book_ cannot call frame_.BookCleared with it
// from here on.
TCimtekercs_form::~TCimtekercs_form() {
  book_.SetClearedHandler({});
}

void TCimtekercs_form::CreateControls() {
  // A sunken box over the whole client area, under the panels.
  Bevel3 = new QFrame(this);
  Bevel3->setObjectName(QStringLiteral("Bevel3"));
  Bevel3->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel3->setGeometry(0, 0, kClientWidth, kClientHeight);

  Panel1 = MakePanel(this, "Panel1", 8, 8, 410, 85);
  vnev = MakeEdit(Panel1, "vnev", 85, 29, 120);
  knev = MakeEdit(Panel1, "knev", 280, 29, 120);
  enev = MakeEdit(Panel1, "enev", 105, 53, 100);
  MakeLabel(Panel1, "mainname", QStringLiteral("Név:"), 8, 8, nullptr, true);
  MakeLabel(Panel1, "l_vnev", QStringLiteral("Vezeték&név:"), 16, 32, vnev);
  MakeLabel(Panel1, "l_kenv", QStringLiteral("&Keresztnév:"), 215, 32, knev);
  MakeLabel(Panel1, "l_elonev", QStringLiteral("Egyéb előtétek:"), 16, 56);

  Panel2 = MakePanel(this, "Panel2", 8, 100, 410, 101);
  MakeLabel(Panel2, "mainaddress", QStringLiteral("Cím:"), 8, 8, nullptr, true);
  MakeLabel(Panel2, "l_orszag", QStringLiteral("Ország:"), 16, 32);
  orszag = MakeCombo(Panel2, "orszag", 61, 29, 76);
  // Preset to Magyar; ShowRecord changes it only for a record with a country.
  orszag->addItems({QStringLiteral("Magyar"), QStringLiteral("Egyéb")});
  orszag->setEditText(QStringLiteral("Magyar"));
  orszag->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  MakeLabel(Panel2, "l_varos", QStringLiteral("Váro&s:"), 152, 32);
  varos = MakeEdit(Panel2, "varos", 185, 27, 96);
  MakeLabel(Panel2, "l_irsz", QStringLiteral("&Irányítószám:"), 288, 32);
  irsz = MakeEdit(Panel2, "irsz", 361, 27, 40);
  MakeLabel(Panel2, "l_utca", QStringLiteral("&Utca / tér:"), 16, 68);
  utca = MakeEdit(Panel2, "utca", 70, 64, 211);
  MakeLabel(Panel2, "l_hazsz", QStringLiteral("&Házszám:"), 304, 68);
  hazsz = MakeEdit(Panel2, "hazsz", 361, 64, 33);

  Panel3 = MakePanel(this, "Panel3", 8, 208, 410, 81);
  MakeLabel(Panel3, "Label1", QStringLiteral("&Telefon:"), 12, 10, nullptr, true);
  MakeLabel(Panel3, "Label2", QStringLiteral("&eMail:"), 12, 32, nullptr, true);
  MakeLabel(Panel3, "Label3", QStringLiteral("&WEB:"), 12, 56, nullptr, true);
  tel = MakeCombo(Panel3, "tel", 68, 4, 181);
  email = MakeCombo(Panel3, "email", 68, 28, 181);
  web = MakeCombo(Panel3, "web", 68, 52, 181);
  BitBtn1 = MakeButton(Panel3, "BitBtn1", QStringLiteral("Hívás"), ToolPicture::Call, 312, 4);
  BitBtn2 =
      MakeButton(Panel3, "BitBtn2", QStringLiteral("Levél küldés"), ToolPicture::Mail, 312, 28);
  BitBtn3 =
      MakeButton(Panel3, "BitBtn3", QStringLiteral("Böngészés"), ToolPicture::Browse, 312, 52);

  // Both the Tab order and the order FocusNextField follows on Enter: names, address, contacts,
  // then the buttons.
  tab_order_ = {vnev,  knev, enev,  orszag, varos,   irsz,    utca,
                hazsz, tel,  email, web,    BitBtn1, BitBtn2, BitBtn3};
  for (std::size_t i = 1; i < tab_order_.size(); ++i) setTabOrder(tab_order_[i - 1], tab_order_[i]);

  // Each field, and both parts of each box, pass their events through eventFilter before the field
  // sees them.
  for (QLineEdit* edit : {vnev, knev, enev, varos, irsz, utca, hazsz})
    edit->installEventFilter(this);
  for (QComboBox* combo : {orszag, tel, email, web}) {
    combo->installEventFilter(this);
    combo->lineEdit()->installEventFilter(this);
  }

  // A contact button serves while its box shows a text.
  const std::pair<QComboBox*, QPushButton*> contacts[] = {
      {tel, BitBtn1}, {email, BitBtn2}, {web, BitBtn3}};
  for (const auto& [combo, button] : contacts) {
    connect(combo, &QComboBox::editTextChanged, button,
            [button](const QString& text) { button->setEnabled(!text.trimmed().isEmpty()); });
  }
  connect(BitBtn1, &QPushButton::clicked, this,
          [this] { RunCommand(this, [this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this,
          [this] { RunCommand(this, [this] { BitBtn2Click(); }); });
  connect(BitBtn3, &QPushButton::clicked, this,
          [this] { RunCommand(this, [this] { BitBtn3Click(); }); });
}

// The handler runs through RunCommand with the top-level window; the object name lets
// CreateShortcuts and Toolbar1Click find the item.
QAction* TCimtekercs_form::AddItem(QMenu* menu, const char* name, const QString& caption,
                                   void (TCimtekercs_form::*handler)()) {
  auto* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  connect(action, &QAction::triggered, this,
          [this, handler] { RunCommand(window(), [this, handler] { (this->*handler)(); }); });
  return action;
}

void TCimtekercs_form::CreateShortcuts() {
  // Keys a desktop user expects, on items whose short-cut the menus leave free. They work while
  // this window's menus stand in the menu bar, that is while it is the active phone book window.
  const std::pair<const char*, QKeySequence> keys[] = {
      {"Elz1", QKeySequence(Qt::Key_PageUp)},
      {"Kvetkez1", QKeySequence(Qt::Key_PageDown)},
      {"Legelejre1", QKeySequence(Qt::CTRL | Qt::Key_Home)},
      {"Legvgre1", QKeySequence(Qt::CTRL | Qt::Key_End)},
      {"Keress1", QKeySequence(Qt::CTRL | Qt::Key_F)},
  };
  for (const auto& [name, key] : keys) {
    // An item not found by name simply gets no key.
    if (auto* item = findChild<QAction*>(QString::fromLatin1(name))) item->setShortcut(key);
  }
}

bool TCimtekercs_form::IsMenuKey(const QEvent* event) const {
  // A field would keep Ctrl+Home and Ctrl+End for its own cursor; the record keys go to the menu.
  if (event->type() != QEvent::ShortcutOverride) return false;
  const QKeySequence key(static_cast<const QKeyEvent*>(event)->keyCombination());
  // Only the Edit items given keys in CreateShortcuts have a shortcut, so only PageUp, PageDown,
  // Ctrl+Home, Ctrl+End and Ctrl+F are taken from a field.
  const auto items = Edit1->actions();
  return std::any_of(items.begin(), items.end(), [&](const QAction* item) {
    return !item->shortcut().isEmpty() && item->shortcut() == key;
  });
}

// The three menus carry groupIndex 1, as MergedMenus reports them; the two panel items carry 2.
void TCimtekercs_form::CreateMenus() {
  Edit1 = new QMenu(QStringLiteral("&Edit"), this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  AddItem(Edit1, "Elz1", QStringLiteral("E&lőző"), &TCimtekercs_form::Elz1Click);
  AddItem(Edit1, "Kvetkez1", QStringLiteral("&Következő"), &TCimtekercs_form::Kvetkez1Click);
  AddItem(Edit1, "ujelem1", QStringLiteral("Ú&j"), &TCimtekercs_form::ujelem1Click);
  Edit1->addSeparator()->setObjectName(QStringLiteral("N4"));
  AddItem(Edit1, "Legelejre1", QStringLiteral("Leg&elejére"), &TCimtekercs_form::Legelejre1Click);
  AddItem(Edit1, "Legvgre1", QStringLiteral("Leg&végére"), &TCimtekercs_form::Legvgre1Click);
  Edit1->addSeparator()->setObjectName(QStringLiteral("N3"));
  AddItem(Edit1, "Keress1", QStringLiteral("Keresés..."), &TCimtekercs_form::Keress1Click);

  View1 = new QMenu(QStringLiteral("&View"), this);
  View1->setObjectName(QStringLiteral("View1"));
  // The tick belongs to the handler: undo the toolkit's own flip before it runs.
  QAction* toolbar = View1->addAction(QStringLiteral("&Toolbar"));
  toolbar->setObjectName(QStringLiteral("Toolbar1"));
  toolbar->setCheckable(true);
  toolbar->setChecked(true);
  // For example, an unticked item clicked arrives ticked, is put back unticked here, and
  // Toolbar1Click then ticks it and shows the bar.
  connect(toolbar, &QAction::triggered, this, [this, toolbar](bool checked) {
    toolbar->setChecked(!checked);
    Toolbar1Click();
  });
  View1->addSeparator()->setObjectName(QStringLiteral("N5"));
  AddItem(View1, "Hideinputpanels1", QStringLiteral("Beviteli mezők rejtése"),
          &TCimtekercs_form::Hideinputpanels1Click)
      ->setProperty("groupIndex", 2);
  AddItem(View1, "Bevitelimezkmutatsa1", QStringLiteral("Beviteli mezők mutatása"),
          &TCimtekercs_form::Bevitelimezkmutatsa1Click)
      ->setProperty("groupIndex", 2);

  Window1 = new QMenu(QStringLiteral("&Window"), this);
  Window1->setObjectName(QStringLiteral("Window1"));
  AddItem(Window1, "Tile1", QStringLiteral("&Tile"), &TCimtekercs_form::Tile1Click);
  AddItem(Window1, "Cascade1", QStringLiteral("&Cascade"), &TCimtekercs_form::Cascade1Click);
  AddItem(Window1, "Arrangeicons1", QStringLiteral("&Arrange icons"),
          &TCimtekercs_form::Arrangeicons1Click);
  Window1->addSeparator()->setObjectName(QStringLiteral("N6"));
  AddItem(Window1, "CloseAll1", QStringLiteral("Cl&ose All"), &TCimtekercs_form::CloseAll1Click);
  AddItem(Window1, "Next1", QStringLiteral("Ne&xt"), &TCimtekercs_form::Next1Click);
  AddItem(Window1, "Previous1", QStringLiteral("&Previous"), &TCimtekercs_form::Previous1Click);

  for (QMenu* menu : {Edit1, View1, Window1}) menu->setProperty("groupIndex", 1);
}

// The three menus the frame merges, all in group 1.
std::vector<GroupedMenu<QMenu*>> TCimtekercs_form::MergedMenus() const {
  return {{1, Edit1}, {1, View1}, {1, Window1}};
}

void TCimtekercs_form::SetPanelsVisible(bool visible) {
  // Hidden panels let go of the focus at once, rather than pass it on through the fields that are
  // about to hide as well (a contact box taking it would show its hint).
  if (!visible) {
    if (QWidget* focused = focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
  }
  panels_visible_ = visible;
  Panel1->setVisible(visible);
  Panel2->setVisible(visible);
  Panel3->setVisible(visible);
}

// Fills every field from the record, converting stored text for display; the contact boxes lose
// their old entries.
void TCimtekercs_form::ShowRecord(const TAdatlap& record) {
  vnev->setText(ShownText(record.vnev.View()));
  knev->setText(ShownText(record.knev.View()));
  enev->setText(ShownText(record.enev.View()));
  // An empty country leaves the box showing the last one.
  if (!record.orszag.Empty()) orszag->setEditText(ShownText(record.orszag.View()));
  varos->setText(ShownText(record.varos.View()));
  irsz->setText(ShownText(record.irsz.View()));
  utca->setText(ShownText(record.utca.View()));
  hazsz->setText(ShownText(record.hazsz.View()));
  ShowSlots(tel, record.tel);
  ShowSlots(email, record.email);
  ShowSlots(web, record.web);
}

void TCimtekercs_form::FieldsToRecord(TAdatlap& record) const {
  // Starting from a zeroed record leaves unused bytes, empty slots and the link words zero, which
  // TypedRecord's byte comparison relies on.
  record = TAdatlap::Zeroed();
  record.vnev.Store(StoredText(vnev->text()));
  record.knev.Store(StoredText(knev->text()));
  record.enev.Store(StoredText(enev->text()));
  // The country is the box's current text, typed or picked, not one of its list entries.
  record.orszag.Store(StoredText(orszag->currentText()));
  record.varos.Store(StoredText(varos->text()));
  record.irsz.Store(StoredText(irsz->text()));
  record.utca.Store(StoredText(utca->text()));
  record.hazsz.Store(StoredText(hazsz->text()));
  StoreSlotList(record.tel, Items(tel));
  StoreSlotList(record.email, Items(email));
  StoreSlotList(record.web, Items(web));
}

void TCimtekercs_form::ShowCurrentRecord() {
  if (const TAdatlap* current = book_.Current()) ShowRecord(*current);
}

// Jumps to record n through the book, then publishes the new status.
void TCimtekercs_form::UgrasAdottSzamura(std::int32_t n) {
  SetPanelsVisible(true);
  book_.UgrasAdottSzamura(n);
  PublishStatus();
}

// Activation and deactivation both report this window to the frame through BookActivated.
void TCimtekercs_form::FormActivate() {
  frame_.BookActivated(this);
}
void TCimtekercs_form::FormDeactivate() {
  frame_.BookActivated(this);
}

void TCimtekercs_form::PublishStatus() {
  frame_.SetStatus(QString::fromStdString(book_.StatusText()), QString(), QString());
}

void TCimtekercs_form::UpdateCaption() {
  setWindowTitle(QString::fromUtf8(book_.CaptionText()));
}

// Empties the book before asking for a file; a cancelled dialog closes the window.
void TCimtekercs_form::Open1Click() {
  book_.ClearBook();
  const auto name = TDialogs::AskOpenFileName(window());
  if (!name) {
    CloseWindow();
    return;
  }
  // encodeName gives the file-system form of the chosen name.
  OpenNamedBook(QFile::encodeName(*name).toStdString());
}

void TCimtekercs_form::OpenNamedBook(const std::string& path) {
  // One book is open in one window only.
  for (QMdiSubWindow* other : frame_.MdiArea()->subWindowList()) {
    auto* holder = qobject_cast<TCimtekercs_form*>(other->widget());
    if (holder == nullptr || holder == this || holder->IsClosed() ||
        !holder->Book().IsBoundTo(path)) {
      continue;
    }
    CloseWindow();
    if (other->isMinimized()) other->showNormal();
    frame_.MdiArea()->setActiveSubWindow(other);
    return;
  }
  try {
    // With kNoLockWait, a book held by another writer throws TBookInUse at once; the user is told
    // and the window closes. Other errors leave this function.
    book_.OpenBookToWrite(path, kNoLockWait);
  } catch (const TBookInUse&) {
    prompts_.ShowError(booktexts::kInUse, booktexts::kInUseCaption);
    CloseWindow();
    return;
  }
  SetPanelsVisible(true);
  ShowCurrentRecord();
  PublishStatus();
  UpdateCaption();
}

// The caption is updated afterwards because a save can bind the book to a different file.
void TCimtekercs_form::Save1Click() {
  SaveCommand(book_, prompts_);
  UpdateCaption();
}

void TCimtekercs_form::SaveAs1Click() {
  SaveAsCommand(book_, prompts_);
  UpdateCaption();
}

// Starts a new record in the book, blanks and shows the fields, shows the frame's Felvitel button
// and puts the cursor in vnev.
void TCimtekercs_form::ujelem1Click() {
  book_.BeginRecord();
  ShowRecord(TAdatlap::Zeroed());
  SetPanelsVisible(true);
  frame_.ShowFelvitel(true);
  vnev->setFocus();
  PublishStatus();
}

// After a commit the panels hide and blank fields wait for the next record.
void TCimtekercs_form::ShowCommitted() {
  SetPanelsVisible(false);
  ShowRecord(TAdatlap::Zeroed());
  PublishStatus();
}

void TCimtekercs_form::felvitelClick() {
  TAdatlap entered;
  FieldsToRecord(entered);
  // Only the callback sets counted, so an exception thrown before the record joins the list leaves
  // the button in place.
  bool counted = false;
  // Once counted, the record is committed even when its autosave fails: the button goes, and the
  // caption names at once a file that the autosave's first save bound.
  const auto after = qScopeGuard([&] {
    if (counted) frame_.ShowFelvitel(false);
    UpdateCaption();
  });
  // The panels go and the new count shows before an autosave question can come up.
  book_.CommitRecord(entered, prompts_, [&] {
    counted = true;
    ShowCommitted();
  });
}

void TCimtekercs_form::Elz1Click() {
  SetPanelsVisible(true);
  book_.MovePrevious();
  ShowCurrentRecord();
  PublishStatus();
}

void TCimtekercs_form::Kvetkez1Click() {
  SetPanelsVisible(true);
  book_.MoveNext();
  ShowCurrentRecord();
  PublishStatus();
}

// An empty book moves nowhere, but the panels still show.
void TCimtekercs_form::Legelejre1Click() {
  SetPanelsVisible(true);
  if (book_.ListSize() == 0) return;
  book_.MoveFirst();
  ShowCurrentRecord();
  PublishStatus();
}

void TCimtekercs_form::Legvgre1Click() {
  SetPanelsVisible(true);
  if (book_.ListSize() == 0) return;
  book_.MoveLast();
  ShowCurrentRecord();
  PublishStatus();
}

void TCimtekercs_form::Keress1Click() {
  frame_.FindButtonClick();
}

void TCimtekercs_form::Toolbar1Click() {
  // This window's own tick decides; the frame's item and the other windows keep theirs.
  auto* item = findChild<QAction*>(QStringLiteral("Toolbar1"));
  // Flips the tick that the triggered lambda put back, then makes the frame's toolbar match it.
  item->setChecked(!item->isChecked());
  frame_.ToolBar()->setVisible(item->isChecked());
}

void TCimtekercs_form::Hideinputpanels1Click() {
  SetPanelsVisible(false);
}
void TCimtekercs_form::Bevitelimezkmutatsa1Click() {
  SetPanelsVisible(true);
}
void TCimtekercs_form::Tile1Click() {
  frame_.Tile();
}
void TCimtekercs_form::Cascade1Click() {
  frame_.Cascade();
}
void TCimtekercs_form::Arrangeicons1Click() {
  frame_.ArrangeIcons();
}
void TCimtekercs_form::CloseAll1Click() {
  frame_.ClosePhoneBooks();
}
void TCimtekercs_form::Next1Click() {
  frame_.MdiArea()->activateNextSubWindow();
}
void TCimtekercs_form::Previous1Click() {
  frame_.MdiArea()->activatePreviousSubWindow();
}

// Each contact button hands the box's current text, typed or picked, to OpenContact along with its
// URL form.
void TCimtekercs_form::BitBtn1Click() {
  OpenContact(window(), TelUrl(tel->currentText()), ContactKind::Telephone, tel->currentText());
}

void TCimtekercs_form::BitBtn2Click() {
  OpenContact(window(), MailUrl({email->currentText()}), ContactKind::Mail, email->currentText());
}

void TCimtekercs_form::BitBtn3Click() {
  OpenContact(window(), WebUrl(web->currentText()), ContactKind::Web, web->currentText());
}

// Returns every non-blank list entry trimmed, repeats kept, then the typed text if it is new. For
// example, entries {" a@x ", ""} and typed "b@y" give {"a@x", "b@y"}.
QStringList TCimtekercs_form::EmailAddresses() const {
  QStringList addresses;
  for (int i = 0; i < email->count(); ++i) {
    if (!email->itemText(i).trimmed().isEmpty()) addresses << email->itemText(i).trimmed();
  }
  const QString typed = email->currentText().trimmed();
  if (!typed.isEmpty() && !addresses.contains(typed)) addresses << typed;
  return addresses;
}

QString TCimtekercs_form::WebAddress() const {
  return web->currentText();
}

// Closes through the MDI sub-window when there is one, else the widget itself; returns whether the
// close went through.
bool TCimtekercs_form::CloseWindow() {
  if (auto* frame_window = qobject_cast<QMdiSubWindow*>(parentWidget()))
    return frame_window->close();
  return close();
}

void TCimtekercs_form::closeEvent(QCloseEvent* event) {
  // A window already closed accepts at once, so a second close event does not ask the book again.
  if (closed_) {
    event->accept();
    return;
  }
  bool may_close = false;
  TAdatlap typed;
  // Only a begun record with something typed in it is offered to CloseBook.
  const bool has_typed = book_.BegunRecordAwaits() && TypedRecord(typed);
  // The window stays open when RunCommand returns false or CloseBook refuses.
  if (!RunCommand(window(), [&] {
        may_close = book_.CloseBook(prompts_, has_typed ? &typed : nullptr);
      }) ||
      !may_close) {
    // Yes committed the typed record before a save that did not go through: it is in the list.
    if (has_typed && !book_.BegunRecordAwaits()) {
      ShowCommitted();
      frame_.ShowFelvitel(false);
      UpdateCaption();
    }
    event->ignore();
    return;
  }
  // This window still counts among the frame's windows here; -1 counts it as gone.
  frame_.UpdateCommands(-1);
  closed_ = true;
  // closed_ is set before BookClosed, so a close event arriving while the frame handles it is
  // accepted at once.
  frame_.BookClosed(this);
  event->accept();
}

// True when any field other than the country holds text. The record, with its country zeroed, is
// compared byte for byte with a zeroed record up to prev, so neither the link words nor the preset
// country count.
bool TCimtekercs_form::TypedRecord(TAdatlap& typed) const {
  FieldsToRecord(typed);
  TAdatlap without_country = typed;
  std::memset(&without_country.orszag, 0, sizeof without_country.orszag);
  const TAdatlap empty = TAdatlap::Zeroed();
  return std::memcmp(&without_country, &empty, offsetof(TAdatlap, prev)) != 0;
}

// Moves to the next enabled, visible tab-stop widget after from in tab_order_, wrapping round;
// orszag, with click focus only, is skipped. A widget not in the list does nothing.
void TCimtekercs_form::FocusNextField(QWidget* from) {
  const auto at = std::find(tab_order_.begin(), tab_order_.end(), from);
  if (at == tab_order_.end()) return;
  const std::size_t n = tab_order_.size();
  for (std::size_t step = 1; step < n; ++step) {
    QWidget* next = tab_order_[(static_cast<std::size_t>(at - tab_order_.begin()) + step) % n];
    if (next->isEnabled() && next->isVisible() && (next->focusPolicy() & Qt::TabFocus)) {
      next->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

// Adds the typed text to the list, even when empty or repeated, and leaves it showing.
void TCimtekercs_form::AddContactEntry(QComboBox* combo) {
  const QString text = combo->currentText();
  combo->addItem(text);
  combo->setEditText(text);
}

bool TCimtekercs_form::eventFilter(QObject* watched, QEvent* event) {
  // Which of the box and its edit part sees the key or the focus first depends on the style.
  QWidget* control = qobject_cast<QWidget*>(watched);
  // An event on a box's edit part is handled as the box's own.
  if (auto* edit = qobject_cast<QLineEdit*>(watched);
      edit && qobject_cast<QComboBox*>(edit->parentWidget())) {
    control = edit->parentWidget();
  }
  const bool contact = control == tel || control == email || control == web;
  // Alt letters are eaten in every field, so they neither type nor reach the field.
  if (IsAltLetter(event)) return true;
  // Eating the override keeps the field from claiming the key, so the shortcut reaches the menu
  // item.
  if (IsMenuKey(event)) return true;
  if (IsEnterKey(event)) {
    if (contact) {
      AddContactEntry(static_cast<QComboBox*>(control));
    } else {
      FocusNextField(control);
    }
    return true;
  }
  // Focus on a contact box puts kContactHint in status panel 1; every other event goes on to the
  // default filter.
  if (event->type() == QEvent::FocusIn && contact) frame_.SetStatusPanel(1, kContactHint);
  return QWidget::eventFilter(watched, event);
}

}  // namespace cimtekercs
