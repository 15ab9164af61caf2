/*
 * Builds a phone book window's form and handles the keys typed into its fields. The constructor
 * creates the undo stack, controls, menus, shortcuts and change commands, then registers a handler
 * that runs when the book is cleared. The destructor removes that handler and the signals coming
 * from its children. CreateControls places the panels at fixed pixel positions, records the tab
 * order and installs the form as an event filter on every field. eventFilter then turns Enter into
 * moving on or adding a contact entry, turns Shift+Del into removing a contact item, and decides
 * whether a field or the Edit menu receives undo and redo.
 */
#include "bookwindow/cimtekercs_form.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "bookwindow/bookcommands.h"
#include "bookwindow/bookframe.h"
#include "bookwindow/fieldfit.h"
#include "persondetails/detailspanel.h"
#include "widgets/accessiblenames.h"
#include "widgets/blockprogress.h"
#include "widgets/contactlinks.h"
#include "widgets/dialogs.h"
#include "widgets/errorreport.h"
#include "widgets/formcontrols.h"
#include "widgets/programfont.h"
#include "widgets/toolicons.h"

namespace cimtekercs {

namespace {

QComboBox* MakeCombo(QWidget* parent, const char* name, int x, int y, int width) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  // The box is editable but never inserts or completes by itself; eventFilter's Enter handling is
  // what adds entries to it.
  combo->setEditable(true);
  // Entries join the list only by the window's own Enter handling, duplicates and empty ones too;
  // inline completion would change what the user typed.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  combo->setGeometry(x, y, width, kEditHeight);
  return combo;
}

QFrame* MakePanel(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(x, y, w, h);
  panel->setVisible(false);
  return panel;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        ToolPicture picture, int x, int y) {
  auto* button = new QPushButton(ToolIcon(picture), caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, y, 90, kEditHeight);
  // Contact buttons start disabled; the editTextChanged connection in CreateControls enables each
  // one while its box holds non-blank text.
  button->setEnabled(false);
  return button;
}

bool IsEnterKey(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  // Either Return or the keypad Enter counts, with or without Shift; combinations with Ctrl, Alt
  // or Meta pass on to the shortcuts.
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// An Alt+letter that no access key took: the field does not take it as typing.
bool IsAltLetter(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  // Ctrl+Alt is let through because on Windows AltGr arrives as Ctrl+Alt and types characters; an
  // Alt press with no text (Alt on its own) is not counted.
  return (key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier) &&
         !key->text().isEmpty();
}

}  // namespace

TCimtekercs_form::TCimtekercs_form(TBookFrame& frame, QWidget* parent)
    : QWidget(parent), frame_(frame), prompts_(this, &book_) {
  setObjectName(QStringLiteral("Cimtekercs_form"));
  setFont(ProgramFont());
  setFixedSize(kClientWidth, kClientHeight);
  undo_stack_ = new QUndoStack(this);
  CreateControls();
  CreateMenus();
  CreateShortcuts();
  CreateChangeCommands();
  UpdateBookKind();
  // Clearing the document also empties the undo stack, because its commands refer to records of
  // the old document; the frame is told afterwards.
  book_.SetClearedHandler([this] {
    undo_stack_->clear();
    frame_.BookCleared(this);
  });
  // FormCreate: the caption names the new document.
  UpdateCaption();
}

TCimtekercs_form::~TCimtekercs_form() {
  // The handler captures `this`, so it is removed before the rest of the window is destroyed.
  book_.SetClearedHandler({});
  // The children outlive this part of the window: none of them may report a change to it.
  for (QObject* sender : std::initializer_list<QObject*>{
           undo_stack_, vnev, knev, enev, varos, irsz, utca, hazsz, orszag, tel, email, web, Panel4,
           orszag->model(), tel->model(), email->model(), web->model()}) {
    disconnect(sender, nullptr, this, nullptr);
  }
}

void TCimtekercs_form::CreateControls() {
  Bevel3 = new QFrame(this);
  Bevel3->setObjectName(QStringLiteral("Bevel3"));
  Bevel3->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel3->setGeometry(0, 0, kClientWidth, kClientHeight);

  // All positions are fixed pixels inside the fixed client size set in the constructor.
  Panel1 = MakePanel(this, "Panel1", 8, 8, 410, 85);
  vnev = MakeEdit(Panel1, "vnev", 85, 29, 120);
  knev = MakeEdit(Panel1, "knev", 280, 29, 120);
  enev = MakeEdit(Panel1, "enev", 105, 53, 100);
  MakeLabel(Panel1, "mainname", QStringLiteral("Név:"), 8, 8, nullptr, true);
  MakeLabel(Panel1, "l_vnev", QStringLiteral("Vezeték&név:"), 16, 32, vnev);
  MakeLabel(Panel1, "l_kenv", QStringLiteral("&Keresztnév:"), 215, 32, knev);
  QLabel* l_elonev = MakeLabel(Panel1, "l_elonev", QStringLiteral("Egyéb előtétek:"), 16, 56);

  Panel2 = MakePanel(this, "Panel2", 8, 100, 410, 101);
  MakeLabel(Panel2, "mainaddress", QStringLiteral("Cím:"), 8, 8, nullptr, true);
  QLabel* l_orszag = MakeLabel(Panel2, "l_orszag", QStringLiteral("Ország:"), 16, 32);
  orszag = MakeCombo(Panel2, "orszag", 61, 29, 76);
  orszag->addItems({QStringLiteral("Magyar"), QStringLiteral("Egyéb")});
  orszag->setEditText(QStringLiteral("Magyar"));
  // With click focus only, FocusNextField and the Tab key both skip the country box.
  orszag->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  QLabel* l_varos = MakeLabel(Panel2, "l_varos", QStringLiteral("Váro&s:"), 152, 32);
  varos = MakeEdit(Panel2, "varos", 185, 27, 96);
  QLabel* l_irsz = MakeLabel(Panel2, "l_irsz", QStringLiteral("&Irányítószám:"), 288, 32);
  irsz = MakeEdit(Panel2, "irsz", 361, 27, 40);
  QLabel* l_utca = MakeLabel(Panel2, "l_utca", QStringLiteral("&Utca / tér:"), 16, 68);
  utca = MakeEdit(Panel2, "utca", 70, 64, 211);
  QLabel* l_hazsz = MakeLabel(Panel2, "l_hazsz", QStringLiteral("&Házszám:"), 304, 68);
  hazsz = MakeEdit(Panel2, "hazsz", 361, 64, 33);

  Panel3 = MakePanel(this, "Panel3", 8, 208, 410, 81);
  QLabel* Label1 = MakeLabel(Panel3, "Label1", QStringLiteral("&Telefon:"), 12, 10, nullptr, true);
  QLabel* Label2 = MakeLabel(Panel3, "Label2", QStringLiteral("&eMail:"), 12, 32, nullptr, true);
  QLabel* Label3 = MakeLabel(Panel3, "Label3", QStringLiteral("&WEB:"), 12, 56, nullptr, true);
  tel = MakeCombo(Panel3, "tel", 68, 4, 181);
  email = MakeCombo(Panel3, "email", 68, 28, 181);
  web = MakeCombo(Panel3, "web", 68, 52, 181);
  BitBtn1 = MakeButton(Panel3, "BitBtn1", QStringLiteral("Hívás"), ToolPicture::Call, 312, 4);
  BitBtn2 =
      MakeButton(Panel3, "BitBtn2", QStringLiteral("Levél küldés"), ToolPicture::Mail, 312, 28);
  BitBtn3 =
      MakeButton(Panel3, "BitBtn3", QStringLiteral("Böngészés"), ToolPicture::Browse, 312, 52);

  FitFieldsToBook(false, vnev, knev, enev, orszag, varos, irsz, utca, hazsz, tel, email, web);

  // After the described panels, in their place when ticked: the window keeps its size.
  Panel4 = new TDetailsPanel(this);
  Panel4->move(8, 8);
  Panel4->setVisible(false);
  connect(Panel4, &TDetailsPanel::groupLinkActivated, this, &TCimtekercs_form::groupLinkActivated);
  connect(Panel4, &TDetailsPanel::backRequested, this,
          [this] { RunCommand(window(), [this] { TovabbiAdatok1Click(); }); });
  // A vCard book's own way to the details, in the name section's free corner.
  TovabbiAdatokGomb = new QPushButton(QStringLiteral("További a&datok ▸"), Panel1);
  TovabbiAdatokGomb->setObjectName(QStringLiteral("TovabbiAdatokGomb"));
  TovabbiAdatokGomb->setGeometry(280, 53, 120, kEditHeight);
  TovabbiAdatokGomb->setToolTip(
      QStringLiteral("Megjegyzés, születésnap, szervezet, csoportok, "
                     "fénykép (Ctrl+D)"));
  TovabbiAdatokGomb->setAccessibleDescription(TovabbiAdatokGomb->toolTip());
  // The arrow is for the eye: a screen reader reads the words alone.
  TovabbiAdatokGomb->setAccessibleName(QStringLiteral("További adatok"));
  TovabbiAdatokGomb->setVisible(false);
  connect(TovabbiAdatokGomb, &QPushButton::clicked, this,
          [this] { RunCommand(window(), [this] { TovabbiAdatok1Click(); }); });

  // Only the two name labels are the buddies of their edits; a screen reader reads the others'
  // captions all the same.
  const std::pair<QWidget*, QLabel*> named[] = {
      {enev, l_elonev}, {orszag, l_orszag}, {varos, l_varos}, {irsz, l_irsz}, {utca, l_utca},
      {hazsz, l_hazsz}, {tel, Label1},      {email, Label2},  {web, Label3}};
  for (const auto& [control, label] : named) NameByLabel(control, label);

  // The same list drives Qt's tab chain and FocusNextField, so the Enter key and the Tab key move
  // through the fields in the same order.
  tab_order_ = {vnev,  knev, enev,  orszag, varos,   irsz,    utca,
                hazsz, tel,  email, web,    BitBtn1, BitBtn2, BitBtn3};
  for (std::size_t i = 1; i < tab_order_.size(); ++i) setTabOrder(tab_order_[i - 1], tab_order_[i]);

  // The combo's own line edit is filtered too, because eventFilter needs to see whichever of the
  // two receives the key first.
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
    // Each connection captures its own button, so the three boxes enable their buttons
    // independently.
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

void TCimtekercs_form::FocusNextField(QWidget* from) {
  // A control that is not in the tab order does nothing on Enter.
  const auto at = std::find(tab_order_.begin(), tab_order_.end(), from);
  if (at == tab_order_.end()) return;
  const std::size_t n = tab_order_.size();
  // The search wraps around the list and skips disabled, hidden or non-tab controls. For example,
  // from web (index 10) with all three buttons disabled, it checks 11, 12 and 13, then 14 % 14 =
  // 0, and lands on vnev; from enev it skips orszag and reaches varos.
  for (std::size_t step = 1; step < n; ++step) {
    QWidget* next = tab_order_[(static_cast<std::size_t>(at - tab_order_.begin()) + step) % n];
    if (next->isEnabled() && next->isVisible() && (next->focusPolicy() & Qt::TabFocus)) {
      next->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

bool TCimtekercs_form::eventFilter(QObject* watched, QEvent* event) {
  // Which of the box and its edit part sees the key or the focus first depends on the style.
  QWidget* control = qobject_cast<QWidget*>(watched);
  // A line edit inside a combo box stands for its box, so the contact checks below match either
  // one.
  if (auto* edit = qobject_cast<QLineEdit*>(watched);
      edit && qobject_cast<QComboBox*>(edit->parentWidget())) {
    control = edit->parentWidget();
  }
  const bool contact = control == tel || control == email || control == web;
  // Every watched field swallows an Alt+letter, so a missing access key never types a letter into
  // it.
  if (IsAltLetter(event)) return true;
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    const auto* edit = qobject_cast<const QLineEdit*>(watched);
    // Only Shift alone counts; Ctrl+Shift+Del and similar combinations are left to normal
    // handling.
    const bool shift_delete = key->key() == Qt::Key_Delete && key->modifiers() == Qt::ShiftModifier;
    if (contact && shift_delete) {
      // Shift+Del in a contact box removes its shown item rather than cutting the text.
      event->accept();
      if (event->type() == QEvent::KeyPress) RemoveShownItem(static_cast<QComboBox*>(control));
      return true;
    }
    // An edit keeps Shift+Del (cut) and its own undo and redo while it has something to undo or
    // redo; otherwise the Edit menu's items take the keys.
    if (event->type() == QEvent::ShortcutOverride && edit) {
      const bool undo = key->matches(QKeySequence::Undo);
      const bool redo = key->matches(QKeySequence::Redo);
      if (shift_delete || (undo && edit->isUndoAvailable()) || (redo && edit->isRedoAvailable())) {
        event->accept();
        return true;
      }
      // Nothing to undo or redo: the event is filtered out unaccepted, so the shortcut takes the
      // key and the Edit menu's Visszavonás or Újra runs instead.
      if (undo || redo) return true;
    }
  }
  // The list commands are updated only when focus moves to a different contact box, not every time
  // the same box is entered again.
  if (event->type() == QEvent::FocusIn && contact && last_contact_ != control) {
    last_contact_ = static_cast<QComboBox*>(control);
    UpdateListCommands();
  }
  if (IsMenuKey(event)) return true;
  if (IsEnterKey(event)) {
    // In a contact box Enter adds the typed entry; in any other field it moves on like Tab. Either
    // way the key goes no further.
    if (contact) {
      AddContactEntry(static_cast<QComboBox*>(control));
    } else {
      FocusNextField(control);
    }
    return true;
  }
  // The contact hint goes into status panel 1 on every focus-in to a contact box, even when it is
  // the same box as before.
  if (event->type() == QEvent::FocusIn && contact) frame_.SetStatusPanel(1, kContactHint);
  return QWidget::eventFilter(watched, event);
}

}  // namespace cimtekercs
