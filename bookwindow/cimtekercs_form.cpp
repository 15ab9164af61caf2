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

#include "persondetails/detailspanel.h"
#include "persondetails/personentry.h"
#include "phonebook/bookcommands.h"
#include "phonebook/booklock.h"
#include "phonebook/booktexts.h"
#include "phonebook/ioerror.h"
#include "phonebook/namesort.h"
#include "phonebook/personvalues.h"
#include "phonebook/bookframe.h"
#include "phonebook/recordedit.h"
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

// Books up to this size open too fast for a progress dialog to be worth its flash.
constexpr std::size_t kQuietOpenRecords = 50000;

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
  button->setEnabled(false);
  return button;
}

std::vector<std::string> Items(const QComboBox* combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo->count(); ++i) items.push_back(StoredText(combo->itemText(i)));
  return items;
}

// The slots the display rule shows, each with its text from `texts` (whole where kept so).
template <std::size_t N, std::size_t Slots>
void ShowSlots(QComboBox* combo, const std::array<ShortString<N>, Slots>& list,
               const TFieldTexts& texts, std::uint8_t first) {
  combo->clear();
  const std::size_t shown = ReadSlotList(list).size();
  for (std::size_t i = 0; i < shown; ++i) combo->addItem(QString::fromStdString(texts[first + i]));
  combo->setEditText(combo->count() > 0 ? combo->itemText(0) : QString());
}

void SetTip(QWidget* control, const QString& tip) {
  control->setToolTip(tip);
  control->setAccessibleDescription(tip);
}

// Nothing typed is cut after the fact: an edit takes no more characters than its field stores
// (every character is one stored byte), and its tool tip says how many.
template <std::size_t N>
void LimitToField(QLineEdit* edit, const ShortString<N>&) {
  edit->setMaxLength(static_cast<int>(N));
  edit->setToolTip(QStringLiteral("Legfeljebb %1 karakter").arg(N));
}
template <std::size_t N>
void LimitToField(QComboBox* combo, const ShortString<N>& field) {
  LimitToField(combo->lineEdit(), field);
  combo->setToolTip(combo->lineEdit()->toolTip());
}

// A vCard book keeps a value whole beside the cut its record holds: the edit takes any length.
template <std::size_t N>
void TakeWhole(QLineEdit* edit, const ShortString<N>&) {
  edit->setMaxLength(32767);
  SetTip(edit, QStringLiteral("Teljes hosszában megmarad a vCard címtekercsben "
                              "(a .cir rekordba az első %1 karaktere fér)")
                   .arg(N));
}
template <std::size_t N>
void TakeWhole(QComboBox* combo, const ShortString<N>& field) {
  TakeWhole(combo->lineEdit(), field);
  SetTip(combo, combo->lineEdit()->toolTip());
}

// The edits take what the book keeps: a .cir record's capacity, or in a vCard book any length.
void FitFieldsToBook(bool whole, QLineEdit* vnev, QLineEdit* knev, QLineEdit* enev,
                     QComboBox* orszag, QLineEdit* varos, QLineEdit* irsz, QLineEdit* utca,
                     QLineEdit* hazsz, QComboBox* tel, QComboBox* email, QComboBox* web) {
  const TAdatlap fields = TAdatlap::Zeroed();
  const auto fit = [whole](auto* control, const auto& field) {
    if (whole) {
      TakeWhole(control, field);
    } else {
      LimitToField(control, field);
      control->setAccessibleDescription(control->toolTip());
      if constexpr (std::is_same_v<decltype(control), QComboBox*>) {
        control->lineEdit()->setAccessibleDescription(control->toolTip());
      }
    }
  };
  fit(vnev, fields.vnev);
  fit(knev, fields.knev);
  fit(enev, fields.enev);
  fit(orszag, fields.orszag);
  fit(varos, fields.varos);
  fit(irsz, fields.irsz);
  fit(utca, fields.utca);
  fit(hazsz, fields.hazsz);
  fit(tel, fields.tel[0]);
  fit(email, fields.email[0]);
  fit(web, fields.web[0]);
}

bool IsEnterKey(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// An Alt+letter that no access key took: the field does not take it as typing.
bool IsAltLetter(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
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
  book_.SetClearedHandler([this] {
    undo_stack_->clear();
    frame_.BookCleared(this);
  });
  // FormCreate: the caption names the new document.
  UpdateCaption();
}

TCimtekercs_form::~TCimtekercs_form() {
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
  connect(Panel4, &TDetailsPanel::groupLinkActivated, this,
          &TCimtekercs_form::groupLinkActivated);
  connect(Panel4, &TDetailsPanel::backRequested, this,
          [this] { RunCommand(window(), [this] { TovabbiAdatok1Click(); }); });
  // A vCard book's own way to the details, in the name section's free corner.
  TovabbiAdatokGomb = new QPushButton(QStringLiteral("További a&datok ▸"), Panel1);
  TovabbiAdatokGomb->setObjectName(QStringLiteral("TovabbiAdatokGomb"));
  TovabbiAdatokGomb->setGeometry(280, 53, 120, kEditHeight);
  TovabbiAdatokGomb->setToolTip(QStringLiteral("Megjegyzés, születésnap, szervezet, csoportok, "
                                               "fénykép (Ctrl+D)"));
  TovabbiAdatokGomb->setAccessibleDescription(TovabbiAdatokGomb->toolTip());
  TovabbiAdatokGomb->setVisible(false);
  connect(TovabbiAdatokGomb, &QPushButton::clicked, this,
          [this] { RunCommand(window(), [this] { TovabbiAdatok1Click(); }); });

  // Only the two name labels are the buddies of their edits; a screen reader reads the others'
  // captions all the same.
  const std::pair<QWidget*, QLabel*> named[] = {
      {enev, l_elonev}, {orszag, l_orszag}, {varos, l_varos}, {irsz, l_irsz}, {utca, l_utca},
      {hazsz, l_hazsz}, {tel, Label1},      {email, Label2},  {web, Label3}};
  for (const auto& [control, label] : named) NameByLabel(control, label);

  tab_order_ = {vnev,  knev, enev,  orszag, varos,   irsz,    utca,
                hazsz, tel,  email, web,    BitBtn1, BitBtn2, BitBtn3};
  for (std::size_t i = 1; i < tab_order_.size(); ++i) setTabOrder(tab_order_[i - 1], tab_order_[i]);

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
    if (auto* item = findChild<QAction*>(QString::fromLatin1(name))) item->setShortcut(key);
  }
}

bool TCimtekercs_form::IsMenuKey(const QEvent* event) const {
  // A field would keep Ctrl+Home and Ctrl+End for its own cursor; the record keys go to the menu.
  if (event->type() != QEvent::ShortcutOverride) return false;
  const QKeySequence key(static_cast<const QKeyEvent*>(event)->keyCombination());
  const auto items = Edit1->actions() + View1->actions();
  return std::any_of(items.begin(), items.end(), [&](const QAction* item) {
    return !item->shortcut().isEmpty() && item->shortcut() == key;
  });
}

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
  View1->addSeparator()->setObjectName(QStringLiteral("N9"));
  QAction* details = View1->addAction(QStringLiteral("További &adatok"));
  details->setObjectName(QStringLiteral("TovabbiAdatok1"));
  details->setCheckable(true);
  details->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  connect(details, &QAction::triggered, this, [this, details](bool checked) {
    details->setChecked(!checked);
    TovabbiAdatok1Click();
  });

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

void TCimtekercs_form::CreateChangeCommands() {
  // After the described items, behind a separator.
  Edit1->addSeparator()->setObjectName(QStringLiteral("N7"));
  AddItem(Edit1, "Modositas1", QStringLiteral("&Módosítás tárolása"),
          &TCimtekercs_form::ModositasClick)
      ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  AddItem(Edit1, "Torles1", QStringLiteral("Adatlap &törlése"), &TCimtekercs_form::TorlesClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  AddItem(Edit1, "Listaelemtorles1", QStringLiteral("L&istaelem törlése"),
          &TCimtekercs_form::ListaelemTorlesClick)
      ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
  AddItem(Edit1, "Visszavonas1", kUndoCaption, &TCimtekercs_form::VisszavonasClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  AddItem(Edit1, "Ujra1", kRedoCaption, &TCimtekercs_form::UjraClick)
      ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  Edit1->addSeparator()->setObjectName(QStringLiteral("N8"));
  AddItem(Edit1, "Rendezes1", QStringLiteral("&Rendezés név szerint"),
          &TCimtekercs_form::RendezesClick);

  // Whatever changes a field may make or unmake a change of the shown record.
  for (QLineEdit* edit : {vnev, knev, enev, varos, irsz, utca, hazsz})
    connect(edit, &QLineEdit::textChanged, this, &TCimtekercs_form::UpdateChangeState);
  for (QComboBox* combo : {orszag, tel, email, web}) {
    connect(combo, &QComboBox::editTextChanged, this, &TCimtekercs_form::UpdateChangeState);
    connect(combo->model(), &QAbstractItemModel::rowsInserted, this,
            &TCimtekercs_form::UpdateChangeState);
    connect(combo->model(), &QAbstractItemModel::rowsRemoved, this,
            &TCimtekercs_form::UpdateChangeState);
  }
  connect(Panel4, &TDetailsPanel::changed, this, &TCimtekercs_form::UpdateChangeState);
  connect(undo_stack_, &QUndoStack::indexChanged, this, &TCimtekercs_form::UpdateChangeState);
  // Back at the state the file holds: nothing is unsaved any more.
  connect(undo_stack_, &QUndoStack::cleanChanged, this, [this](bool clean) {
    if (clean) book_.SetModified(false);
  });
  UpdateChangeState();
}

std::vector<GroupedMenu<QMenu*>> TCimtekercs_form::MergedMenus() const {
  return {{1, Edit1}, {1, View1}, {1, Window1}};
}

void TCimtekercs_form::SetPanelsVisible(bool visible) {
  // Hidden panels hand the focus to this window's frame at once, rather than pass it on through
  // the fields that are about to hide as well (a contact box taking it would show its hint) or
  // leave the frame without one: after a dialog the toolkit gives the focus back to the frame's
  // focus widget, or to the first that takes it, which may be another phone book's field.
  if (!visible) {
    if (QWidget* focused = focusWidget(); focused && isAncestorOf(focused)) {
      QWidget* frame_window = parentWidget() ? parentWidget() : this;
      if (window()->focusWidget() == focused && frame_window->focusPolicy() != Qt::NoFocus) {
        frame_window->setFocus(Qt::OtherFocusReason);
      } else {
        focused->clearFocus();
      }
    }
  }
  panels_visible_ = visible;
  Panel1->setVisible(visible);
  Panel2->setVisible(visible);
  ShowPage();
}

void TCimtekercs_form::ShowPage() {
  // The details stand in the input panels' place while ticked.
  const bool details = panels_visible_ && details_shown_;
  Panel1->setVisible(panels_visible_ && !details_shown_);
  Panel2->setVisible(panels_visible_ && !details_shown_);
  Panel3->setVisible(panels_visible_ && !details_shown_);
  Panel4->setVisible(details);
}

void TCimtekercs_form::ShowRecord(const TAdatlap& record) {
  ShowPerson(record, nullptr);
}

void TCimtekercs_form::ShowPerson(const TAdatlap& record, const TExtras* extras) {
  // The edits take whole values before they are given any.
  UpdateBookKind();
  shown_index_.reset();
  const TFieldTexts texts = FieldTextsOf(record, extras);
  const auto text = [&texts](std::uint8_t field) { return QString::fromStdString(texts[field]); };
  vnev->setText(text(kFieldVnev));
  knev->setText(text(kFieldKnev));
  enev->setText(text(kFieldEnev));
  // An empty country leaves the box showing the last one.
  if (!record.orszag.Empty()) orszag->setEditText(text(4));
  varos->setText(text(5));
  irsz->setText(text(6));
  utca->setText(text(kFieldUtca));
  hazsz->setText(text(kFieldHazsz));
  ShowSlots(tel, record.tel, texts, kFieldTel);
  ShowSlots(email, record.email, texts, kFieldEmail);
  ShowSlots(web, record.web, texts, kFieldWeb);
  Panel4->SetBookGroups(BookGroups());
  const QString name = (text(kFieldVnev) + QLatin1Char(' ') + text(kFieldKnev)).trimmed();
  Panel4->ShowDetails(name, DetailsOf(extras), KeptPropertyCount(extras));
}

TFieldTexts TCimtekercs_form::FieldTextsNow() const {
  TFieldTexts texts;
  const std::pair<std::uint8_t, const QString> singles[] = {
      {kFieldVnev, vnev->text()}, {kFieldKnev, knev->text()},   {kFieldEnev, enev->text()},
      {4, orszag->currentText()}, {5, varos->text()},           {6, irsz->text()},
      {kFieldUtca, utca->text()}, {kFieldHazsz, hazsz->text()}};
  for (const auto& [field, text] : singles) texts[field] = text.toStdString();
  // Only the list items count, as many as the record has slots for.
  const std::tuple<const QComboBox*, std::uint8_t, std::size_t> lists[] = {
      {tel, kFieldTel, kTelSlots}, {email, kFieldEmail, kEmailSlots}, {web, kFieldWeb, kWebSlots}};
  for (const auto& [combo, first, capacity] : lists) {
    for (std::size_t i = 0; i < capacity && static_cast<int>(i) < combo->count(); ++i) {
      texts[first + i] = combo->itemText(static_cast<int>(i)).toStdString();
    }
  }
  return texts;
}

QStringList TCimtekercs_form::BookGroups() {
  if (!book_.AllExtras().Any()) return {};
  const std::pair<std::uint64_t, std::size_t> now{book_.Revision(), book_.ListSize()};
  if (groups_of_ == now) return book_groups_;
  std::vector<std::string> groups;
  for (std::size_t i = 0; i < book_.ListSize(); ++i) {
    for (std::string& group : GroupsOf(book_.Extras(i))) {
      if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    }
  }
  std::sort(groups.begin(), groups.end());
  book_groups_.clear();
  for (const std::string& group : groups) book_groups_ << QString::fromStdString(group);
  groups_of_ = now;
  return book_groups_;
}

void TCimtekercs_form::UpdateBookKind() {
  const bool keeps = book_.KeepsExtras();
  if (keeps_extras_ == keeps) return;
  keeps_extras_ = keeps;
  FitFieldsToBook(keeps, vnev, knev, enev, orszag, varos, irsz, utca, hazsz, tel, email, web);
  Panel4->SetKeepsDetails(keeps);
  // A .cir book keeps the described panels as they are.
  TovabbiAdatokGomb->setVisible(keeps);
}

void TCimtekercs_form::TovabbiAdatok1Click() {
  details_shown_ = !details_shown_;
  findChild<QAction*>(QStringLiteral("TovabbiAdatok1"))->setChecked(details_shown_);
  // The keyboard goes along to the page shown, before the other page hides: the focus would
  // otherwise pass through the fields on its way (a contact box would show its hint).
  if (isAncestorOf(focusWidget()) && panels_visible_) {
    if (details_shown_) {
      Panel4->setVisible(true);
      Panel4->FocusFirst();
    } else {
      Panel1->setVisible(true);
      vnev->setFocus(Qt::OtherFocusReason);
    }
  }
  ShowPage();
}

void TCimtekercs_form::FieldsToRecord(TAdatlap& record) const {
  record = TAdatlap::Zeroed();
  record.vnev.Store(StoredText(vnev->text()));
  record.knev.Store(StoredText(knev->text()));
  record.enev.Store(StoredText(enev->text()));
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
  // A change the user chose to keep on screen (Cancel when leaving) is not thrown away here.
  if (HasUnstoredChange()) return;
  const TAdatlap* current = book_.Current();
  if (!current) return;
  const bool typed = begun_typed_ && book_.IsBegunRecord(*book_.CurrentIndex());
  ShowPerson(typed ? *begun_typed_ : *current, book_.Extras(*book_.CurrentIndex()));
  shown_index_ = book_.CurrentIndex();
  shown_fields_ = FieldsNow();
  shown_texts_ = FieldTextsNow();
  shown_details_ = Panel4->Details();
  UpdateChangeState();
}

void TCimtekercs_form::UgrasAdottSzamura(std::int32_t n) {
  if (!LeaveShownRecord()) return;
  SetPanelsVisible(true);
  book_.UgrasAdottSzamura(n);
  PublishStatus();
}

void TCimtekercs_form::FormActivate() {
  frame_.BookActivated(this);
  // The status bar is shared: it shows the book in front, not the one before.
  frame_.SetStatusPanel(0, QString::fromStdString(book_.StatusText()));
}
void TCimtekercs_form::FormDeactivate() {
  frame_.BookActivated(this);
}

void TCimtekercs_form::PublishStatus() {
  frame_.SetStatus(QString::fromStdString(book_.StatusText()), QString(), QString());
  UpdateListCommands();
}

void TCimtekercs_form::UpdateCaption() {
  setWindowTitle(QString::fromUtf8(book_.CaptionText()));
  UpdateBookKind();
}

void TCimtekercs_form::Open1Click() {
  book_.ClearBook();
  const auto name = TDialogs::AskOpenFileName(window());
  if (!name) {
    CloseWindow();
    return;
  }
  OpenFile(*name);
}

void TCimtekercs_form::OpenFile(const QString& name) {
  OpenNamedBook(QFile::encodeName(name).toStdString());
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
  // A big book shows how far its reading is. "Mégse" means the user changed their mind: the window
  // goes with what was read, and the file stays as it was.
  TBlockProgress progress(window(), QStringLiteral("Megnyitás"),
                          QStringLiteral("Beolvasott személyek: %1 / %2"), kQuietOpenRecords);
  try {
    book_.OpenBookToWrite(path, kNoLockWait, std::ref(progress));
  } catch (const TBookInUse&) {
    prompts_.ShowError(booktexts::kInUse, booktexts::kInUseCaption);
    CloseWindow();
    return;
  }
  if (progress.Cancelled()) {
    book_.ClearBook();
    CloseWindow();
    return;
  }
  SetPanelsVisible(book_.ListSize() > 0);
  ShowCurrentRecord();
  PublishStatus();
  UpdateCaption();
}

void TCimtekercs_form::OpenCopy(const std::string& path, const std::string& display_name) {
  const auto shown = qScopeGuard([this] {
    SetPanelsVisible(book_.ListSize() > 0);
    ShowCurrentRecord();
    PublishStatus();
    UpdateCaption();
  });
  book_.OpenCopy(path, display_name);
}

void TCimtekercs_form::Save1Click() {
  SaveCommand(book_, prompts_);
  if (!book_.Modified()) undo_stack_->setClean();
  UpdateCaption();
}

void TCimtekercs_form::SaveAs1Click() {
  SaveAsCommand(book_, prompts_);
  if (!book_.Modified()) undo_stack_->setClean();
  UpdateCaption();
}

void TCimtekercs_form::ujelem1Click() {
  if (!LeaveShownRecord()) return;
  begun_typed_.reset();
  book_.BeginRecord();
  ShowRecord(TAdatlap::Zeroed());
  SetPanelsVisible(true);
  frame_.ShowFelvitel(true);
  // The page the user chose stays: the details of the new person, or its name.
  if (details_shown_) {
    Panel4->FocusFirst();
  } else {
    vnev->setFocus();
  }
  PublishStatus();
}

void TCimtekercs_form::ShowCommitted() {
  SetPanelsVisible(false);
  ShowRecord(TAdatlap::Zeroed());
  PublishStatus();
}

bool TCimtekercs_form::felvitelClick() {
  TAdatlap entered;
  FieldsToRecord(entered);
  if (book_.BegunRecordAwaits() && book_.KeepsExtras()) {
    if (!BirthdayAccepted()) return false;
    // The begun record awaits at the end; it takes its extras before the commit writes it.
    book_.ReplaceExtras(book_.ListSize() - 1, EnteredExtras(entered));
  }
  // Asked once per record: after going to the other record, the user knows.
  if (partner_check_ && book_.BegunRecordAwaits() && !begun_typed_) {
    if (const auto other = partner_check_(entered, std::nullopt)) {
      begun_typed_ = entered;
      ShowChangedRecord(*other);
      return false;
    }
  }
  begun_typed_.reset();
  bool counted = false;
  // Once counted, the record is committed even when its autosave fails: the button goes, the step
  // can be undone, and the caption names at once a file that the autosave's first save bound.
  const auto after = qScopeGuard([&] {
    if (counted) {
      frame_.ShowFelvitel(false);
      undo_stack_->push(new TCommitCommand(*this, book_.ListSize() - 1));
      if (!book_.Modified()) undo_stack_->setClean();
    }
    UpdateCaption();
  });
  // The panels go and the new count shows before an autosave question can come up.
  book_.CommitRecord(entered, prompts_, [&] {
    counted = true;
    ShowCommitted();
  });
  return true;
}

void TCimtekercs_form::Elz1Click() {
  if (!LeaveShownRecord()) return;
  SetPanelsVisible(true);
  book_.MovePrevious();
  ShowCurrentRecord();
  PublishStatus();
}

void TCimtekercs_form::Kvetkez1Click() {
  if (!LeaveShownRecord()) return;
  SetPanelsVisible(true);
  book_.MoveNext();
  ShowCurrentRecord();
  PublishStatus();
}

void TCimtekercs_form::Legelejre1Click() {
  if (!LeaveShownRecord()) return;
  SetPanelsVisible(true);
  if (book_.ListSize() == 0) return;
  book_.MoveFirst();
  ShowCurrentRecord();
  PublishStatus();
}

void TCimtekercs_form::Legvgre1Click() {
  if (!LeaveShownRecord()) return;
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

void TCimtekercs_form::BitBtn1Click() {
  OpenContact(window(), TelUrl(tel->currentText()), ContactKind::Telephone, tel->currentText());
}

void TCimtekercs_form::BitBtn2Click() {
  OpenContact(window(), MailUrl({email->currentText()}), ContactKind::Mail, email->currentText());
}

void TCimtekercs_form::BitBtn3Click() {
  OpenContact(window(), WebUrl(web->currentText()), ContactKind::Web, web->currentText());
}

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

bool TCimtekercs_form::CloseWindow() {
  if (auto* frame_window = qobject_cast<QMdiSubWindow*>(parentWidget()))
    return frame_window->close();
  return close();
}

void TCimtekercs_form::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->accept();
    return;
  }
  bool may_close = false;
  if (!LeaveShownRecord()) {
    event->ignore();
    return;
  }
  TAdatlap typed;
  const bool has_typed = book_.BegunRecordAwaits() && TypedRecord(typed);
  // Yes commits what is typed, the details and whole texts too.
  if (has_typed && book_.KeepsExtras()) {
    book_.ReplaceExtras(book_.ListSize() - 1, EnteredExtras(typed));
  }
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
  frame_.BookClosed(this);
  event->accept();
}

TAdatlap TCimtekercs_form::FieldsNow() const {
  TAdatlap record;
  FieldsToRecord(record);
  return record;
}

bool TCimtekercs_form::HasUnstoredChange() const {
  if (!shown_index_ || shown_index_ != book_.CurrentIndex() || *shown_index_ >= book_.ListSize() ||
      book_.IsBegunRecord(*shown_index_)) {
    return false;
  }
  return TextsDiffer(FieldsNow(), shown_fields_) ||
         (book_.KeepsExtras() &&
          (FieldTextsNow() != shown_texts_ || Panel4->Details() != shown_details_));
}

bool TCimtekercs_form::LeaveShownRecord() {
  if (!HasUnstoredChange()) return true;
  switch (prompts_.AskYesNoCancel(kLeaveQuestion.toStdString(), "Kérdés")) {
    case TAnswer::Cancel: return false;
    case TAnswer::Yes:
      if (!StoreShownChange()) return false;
      break;
    case TAnswer::No:
      shown_index_.reset();
      ShowCurrentRecord();
      break;
  }
  return true;
}

void TCimtekercs_form::PushChange(TBookCommand* change) {
  undo_stack_->push(change);
  SaveChange();
}

void TCimtekercs_form::SaveChange() {
  if (book_.Modified()) {
    RunCommand(window(), [this] { book_.SaveAfterChange(); });
  }
  if (!book_.Modified()) undo_stack_->setClean();
}

void TCimtekercs_form::ShowChangedRecord(std::optional<std::size_t> index) {
  if (index) book_.UgrasAdottSzamura(static_cast<std::int32_t>(*index + 1));
  SetPanelsVisible(true);
  shown_index_.reset();
  if (book_.Current()) {
    ShowCurrentRecord();
  } else {
    ShowRecord(TAdatlap::Zeroed());
  }
  if (!book_.BegunRecordAwaits()) frame_.ShowFelvitel(false);
  PublishStatus();
}

void TCimtekercs_form::AddImportedRecords(std::vector<TAdatlap> records,
                                          const ImportedBookSaver& save,
                                          const std::vector<ExtrasPtr>& extras) {
  if (records.empty()) return;
  const bool was_empty = book_.ListSize() == 0;
  const std::size_t index = book_.ListSize() - (book_.BegunRecordAwaits() ? 1 : 0);
  book_.AppendCommittedRecords(records, extras);
  undo_stack_->push(new TImportCommand(*this, index, std::move(records)));
  if (was_empty) {
    SetPanelsVisible(true);
    ShowCurrentRecord();
  }
  PublishStatus();
  const auto after = qScopeGuard([this] {
    if (!book_.Modified()) undo_stack_->setClean();
    UpdateCaption();
  });
  if (save) save(book_, prompts_);
}

void TCimtekercs_form::ModositasClick() {
  StoreShownChange();
}

bool TCimtekercs_form::StoreShownChange() {
  if (!HasUnstoredChange()) return true;
  if (book_.KeepsExtras() && !BirthdayAccepted()) return false;
  const std::size_t index = *shown_index_;
  const TAdatlap corrected = CorrectedRecord(book_.Record(index), shown_fields_, FieldsNow());
  std::optional<ExtrasPtr> extras;
  if (book_.KeepsExtras()) {
    extras = std::make_shared<const TExtras>(ChangedExtras(book_.Extras(index), corrected,
                                                           shown_texts_, FieldTextsNow(),
                                                           shown_details_, Panel4->Details()));
  }
  const auto other = partner_check_ ? partner_check_(corrected, index) : std::nullopt;
  PushChange(new TStoreCommand(*this, index, corrected, std::move(extras)));
  if (other) ShowChangedRecord(*other);
  return true;
}

ExtrasPtr TCimtekercs_form::EnteredExtras(const TAdatlap& entered) const {
  // Against an empty record every typed text counts as changed: each is kept whole where the
  // record holds it cut.
  const TExtras extras = ChangedExtras(nullptr, entered, TFieldTexts{}, FieldTextsNow(),
                                       TPersonDetails{}, Panel4->Details());
  return extras.Empty() ? nullptr : std::make_shared<const TExtras>(extras);
}

bool TCimtekercs_form::BirthdayAccepted() {
  if (IsBirthdayText(Panel4->Details().birthday)) return true;
  prompts_.ShowError(
      std::string("A születésnap nem dátum, vagy nincs ilyen nap.\r") + kBirthdayForms, "Hiba");
  return false;
}

void TCimtekercs_form::TorlesClick() {
  const auto index = book_.CurrentIndex();
  if (!index || *index >= book_.ListSize()) return;
  if (book_.IsBegunRecord(*index)) {
    // A record not yet committed goes without a question, and cannot come back.
    book_.AbandonBegunRecord();
    ShowChangedRecord(std::nullopt);
    return;
  }
  const TAdatlap& record = book_.Record(*index);
  QString name = ShownText(record.vnev.View());
  if (!record.knev.Empty()) name += QLatin1Char(' ') + ShownText(record.knev.View());
  name = name.trimmed();
  const QString question =
      name.isEmpty() ? QStringLiteral("Biztosan törli a(z) %1. adatlapot?").arg(*index + 1)
                     : QStringLiteral("Biztosan törli: %1?").arg(name);
  if (prompts_.AskYesNo(question.toStdString(), "Kérdés") != TAnswer::Yes) return;
  PushChange(new TDeleteCommand(*this, *index));
}

void TCimtekercs_form::ListaelemTorlesClick() {
  QComboBox* combo = last_contact_ ? last_contact_ : tel;
  RemoveShownItem(combo);
}

int TCimtekercs_form::ShownItemOf(const QComboBox* combo) {
  const int at = combo->currentIndex();
  if (at >= 0 && combo->itemText(at) == combo->currentText()) return at;
  return combo->findText(combo->currentText());
}

void TCimtekercs_form::RemoveShownItem(QComboBox* combo) {
  const int at = ShownItemOf(combo);
  if (at < 0) return;
  combo->removeItem(at);
  const int next = at < combo->count() ? at : combo->count() - 1;
  if (next >= 0) combo->setCurrentIndex(next);
  combo->setEditText(next >= 0 ? combo->itemText(next) : QString());
}

void TCimtekercs_form::VisszavonasClick() {
  // Typing not yet stored is the newest change: it goes first.
  if (HasUnstoredChange()) {
    shown_index_.reset();
    ShowCurrentRecord();
    return;
  }
  if (!undo_stack_->canUndo()) return;
  undo_stack_->undo();
  SaveChange();
}

void TCimtekercs_form::UjraClick() {
  if (HasUnstoredChange() || !undo_stack_->canRedo()) return;
  undo_stack_->redo();
  SaveChange();
}

void TCimtekercs_form::RendezesClick() {
  if (!LeaveShownRecord()) return;
  // A begun record stays at the end, awaiting its commit, and what is typed into it stays too.
  const auto current = book_.CurrentIndex();
  TAdatlap typed;
  const bool typing = current && book_.IsBegunRecord(*current) && TypedRecord(typed);
  if (typing && book_.KeepsExtras()) {
    book_.ReplaceExtras(book_.ListSize() - 1, EnteredExtras(typed));
  }
  RunCommand(window(), [this] {
    std::vector<std::size_t> order = NameOrder(book_);
    // A book already in order gets no step to undo.
    if (!IsIdentityOrder(order)) PushChange(new TSortCommand(*this, std::move(order)));
  });
  if (typing) ShowPerson(typed, book_.Extras(book_.ListSize() - 1));
}

void TCimtekercs_form::UpdateChangeState() {
  const bool changed = HasUnstoredChange();
  if (changed != showed_change_) {
    showed_change_ = changed;
    if (changed) frame_.SetStatusPanel(1, kChangedHint);
    frame_.BookChangeShown(this);
  }
  auto* store = findChild<QAction*>(QStringLiteral("Modositas1"));
  auto* undo = findChild<QAction*>(QStringLiteral("Visszavonas1"));
  auto* redo = findChild<QAction*>(QStringLiteral("Ujra1"));
  if (!store || !undo || !redo) return;
  store->setEnabled(changed);
  undo->setEnabled(changed || undo_stack_->canUndo());
  const QString undo_name = changed ? QStringLiteral("Gépelés") : undo_stack_->undoText();
  undo->setText(undo_name.isEmpty() ? kUndoCaption
                                    : kUndoCaption + QStringLiteral(": ") + undo_name);
  redo->setEnabled(!changed && undo_stack_->canRedo());
  redo->setText(redo->isEnabled() ? kRedoCaption + QStringLiteral(": ") + undo_stack_->redoText()
                                  : kRedoCaption);
  UpdateListCommands();
}

void TCimtekercs_form::UpdateListCommands() {
  // Enabled only where they can act: a record to delete (a begun one too), an entry of a contact
  // list shown to remove, two committed records to put in order.
  const auto current = book_.CurrentIndex();
  const std::size_t records = book_.ListSize();
  const std::size_t committed = records - (book_.BegunRecordAwaits() ? 1 : 0);
  if (auto* item = findChild<QAction*>(QStringLiteral("Torles1")))
    item->setEnabled(current && *current < records);
  if (auto* item = findChild<QAction*>(QStringLiteral("Listaelemtorles1")))
    item->setEnabled(ShownItemOf(last_contact_ ? last_contact_ : tel) >= 0);
  if (auto* item = findChild<QAction*>(QStringLiteral("Rendezes1")))
    item->setEnabled(committed >= 2);
}

bool TCimtekercs_form::TypedRecord(TAdatlap& typed) const {
  FieldsToRecord(typed);
  TAdatlap without_country = typed;
  std::memset(&without_country.orszag, 0, sizeof without_country.orszag);
  const TAdatlap empty = TAdatlap::Zeroed();
  return std::memcmp(&without_country, &empty, offsetof(TAdatlap, prev)) != 0 ||
         (book_.KeepsExtras() && Panel4->Details() != TPersonDetails{});
}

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

void TCimtekercs_form::AddContactEntry(QComboBox* combo) {
  const QString text = combo->currentText();
  combo->addItem(text);
  combo->setEditText(text);
  // The number stays in view, but the next one typed replaces it.
  combo->lineEdit()->selectAll();
}

bool TCimtekercs_form::eventFilter(QObject* watched, QEvent* event) {
  // Which of the box and its edit part sees the key or the focus first depends on the style.
  QWidget* control = qobject_cast<QWidget*>(watched);
  if (auto* edit = qobject_cast<QLineEdit*>(watched);
      edit && qobject_cast<QComboBox*>(edit->parentWidget())) {
    control = edit->parentWidget();
  }
  const bool contact = control == tel || control == email || control == web;
  if (IsAltLetter(event)) return true;
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    const auto* edit = qobject_cast<const QLineEdit*>(watched);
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
      if (undo || redo) return true;
    }
  }
  if (event->type() == QEvent::FocusIn && contact && last_contact_ != control) {
    last_contact_ = static_cast<QComboBox*>(control);
    UpdateListCommands();
  }
  if (IsMenuKey(event)) return true;
  if (IsEnterKey(event)) {
    if (contact) {
      AddContactEntry(static_cast<QComboBox*>(control));
    } else {
      FocusNextField(control);
    }
    return true;
  }
  if (event->type() == QEvent::FocusIn && contact) frame_.SetStatusPanel(1, kContactHint);
  return QWidget::eventFilter(watched, event);
}

}  // namespace cimtekercs
