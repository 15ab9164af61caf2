#include "search/finddialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStringListModel>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <string>

#include "phonebook/adatlaplista.h"
#include "search/cimtekercs_kereses_eredmeny.h"
#include "search/extrasmatch.h"
#include "search/searchrun.h"
#include "widgets/accessiblenames.h"
#include "widgets/activebook.h"
#include "widgets/dialogs.h"
#include "widgets/formcontrols.h"
#include "widgets/programfont.h"
#include "widgets/toolicons.h"

namespace cimtekercs {

namespace {

constexpr int kRowStep = 24;    // one row of label and edit
constexpr int kCheckStep = 18;  // one check box or radio button
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 25;
// Inside a page: where the controls end on the right, and the row of the two buttons.
constexpr int kPageRight = 421;
constexpr int kButtonsY = 236;
// The telephone-digits option of either page stands left of its buttons.
constexpr const char* kPhoneDigitsCaption = "Telefonszám szá&mjegyei szerint";
constexpr int kPhoneDigitsY = kButtonsY + 4;
// The note and the groups are what a vCard book keeps beside the record.
constexpr const char* kExtrasTip =
    "Csak vCard címtekercsben: a .cir címtekercs nem tárol megjegyzést és csoportot";

// The note under the detailed entries: its caption at design time, and the one it takes once the
// page control has had the focus (two lines joined by a carriage return).
constexpr const char* kLabel7Design = "(Az üresen hagyott mezők nem kerülnek összehasonlításra.)";
constexpr const char* kLabel7Text =
    "(Az üresen hagyott mezők nem kerülnek összehasonlításra, és az előző oldalon\r"
    "megadott keresési feltételek itt is érvényesek.)";

// A label, then its edit right after the label's text.
QLineEdit* LabelledEdit(QWidget* parent, const char* label_name, const QString& caption,
                        const char* edit_name, int x, int y, int width, bool bold = false) {
  QLineEdit* edit = MakeEdit(parent, edit_name, x, y, width);
  QLabel* label = MakeLabel(parent, label_name, caption, x, y + 4, edit, bold);
  edit->move(x + label->width() + 4, y);
  return edit;
}

// A label and its edit, the edit ending at `right`.
QLineEdit* RightEdit(QWidget* parent, const char* label_name, const QString& caption,
                     const char* edit_name, int right, int y, int width) {
  QLineEdit* edit = MakeEdit(parent, edit_name, right - width, y, width);
  QLabel* label = MakeLabel(parent, label_name, caption, 0, y + 4, edit);
  label->move(edit->x() - 4 - label->width(), y + 4);
  return edit;
}

void StretchTo(QLineEdit* edit, int right) {
  edit->resize(right - edit->x(), kEditHeight);
}

QLabel* LabelOf(const QLineEdit* edit) {
  for (QLabel* label : edit->parentWidget()->findChildren<QLabel*>()) {
    if (label->buddy() == edit) return label;
  }
  return nullptr;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption, bool checked, int x,
                     int y) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(checked);
  box->move(x, y);
  box->adjustSize();
  return box;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption, int x, int y) {
  auto* button = new QRadioButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->move(x, y);
  button->adjustSize();
  return button;
}

QFrame* MakePanel(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  panel->setGeometry(x, y, w, h);
  return panel;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QIcon& picture,
                        const QString& caption, int x, int y) {
  auto* button = new QPushButton(picture, caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, y, kButtonWidth, kButtonHeight);
  return button;
}

}  // namespace

Tfinddialog::Tfinddialog(TActiveBook& active_book, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowContextHelpButtonHint),
      active_book_(active_book) {
  setObjectName(QStringLiteral("finddialog"));
  setWindowTitle(QStringLiteral("Keresés"));
  setModal(false);
  setAttribute(Qt::WA_QuitOnClose, false);
  setFont(ProgramFont());
  setFixedSize(kClientWidth, kClientHeight);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setGeometry(0, 0, kClientWidth, kClientHeight);
  // A click on a tab gives the page control the focus, which hands it on to the page.
  PageControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  TabSheet3 = new QWidget;
  TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
  PageControl1->addTab(TabSheet1, QStringLiteral("Gyors keresés"));
  PageControl1->addTab(TabSheet2, QStringLiteral("Részletes keresés"));
  PageControl1->addTab(TabSheet3, QStringLiteral("Csere"));
  PageControl1->setTabEnabled(kReplacePage, false);
  PageControl1->setCurrentIndex(kQuickPage);
  PageControl1->setAccessibleName(QStringLiteral("A keresés módja"));
  PageControl1->tabBar()->setAccessibleName(PageControl1->accessibleName());

  CreateQuickPage();
  CreateDetailedPage();
  SetTabOrder();
  kigyujt1btn->setDefault(true);

  connect(PageControl1, &QTabWidget::currentChanged, this, &Tfinddialog::PageControl1Change);
  connect(qApp, &QApplication::focusChanged, this, &Tfinddialog::FocusChanged);
}

Tfinddialog::~Tfinddialog() {
  // The focus leaves the controls while they go; nothing here may answer that any more.
  disconnect(qApp, nullptr, this, nullptr);
}

void Tfinddialog::CreateQuickPage() {
  QWidget* page = TabSheet1;
  szoveg = MakeEdit(page, "szoveg", 0, 8, 100);
  QLabel* label1 = MakeLabel(page, "Label1", QStringLiteral("Keresendő &szöveg:"), 8, 12, szoveg);
  szoveg->move(label1->x() + label1->width() + 6, 8);
  StretchTo(szoveg, kPageRight);
  connect(szoveg, &QLineEdit::textChanged, this, &Tfinddialog::szovegChange);

  MakeLabel(page, "Label8", QStringLiteral("Keresési feltételek:"), 8, 38);
  QFrame* options = MakePanel(page, "OptionsPanel", 8, 54, 262, 6 + 5 * kCheckStep + 4);
  int y = 4;
  kisbnagybcbox = MakeCheck(options, "kisbnagybcbox",
                            QStringLiteral("Kis- és &nagy betű megkülönböztetése"), false, 8, y);
  ekezetekcbox =
      MakeCheck(options, "ekezetekcbox", QStringLiteral("Éke&zetes karakterek helyettesítése"),
                true, 8, y += kCheckStep);
  wholecbox =
      MakeCheck(options, "wholecbox", QStringLiteral("&Csak ha a megadott szöveg a teljes szó"),
                false, 8, y += kCheckStep);
  distinctcbox =
      MakeCheck(options, "distinctcbox", QStringLiteral("&Azonos személy találatainak kiszűrése"),
                true, 8, y += kCheckStep);
  behelycbox =
      MakeCheck(options, "behelycbox", QStringLiteral("&Behelyettesítéssel (? és * használható)"),
                false, 8, y += kCheckStep);
  behelycbox->setEnabled(false);

  const int start_y = options->y() + options->height() + 8;
  MakeLabel(page, "Label6", QStringLiteral("Keresés:"), 8, start_y);
  QFrame* start = MakePanel(page, "StartPanel", 8, start_y + 16, 262, 28);
  elorol1rb = MakeRadio(start, "elorol1rb", QStringLiteral("Előről"), 8, 5);
  innen1rb = MakeRadio(start, "innen1rb", QStringLiteral("Innentől"), 92, 5);
  hatulrol1rb = MakeRadio(start, "hatulrol1rb", QStringLiteral("Hátulról"), 176, 5);
  elorol1rb->setChecked(true);

  MakeLabel(page, "Label2", QStringLiteral("Miben keresse:"), 282, 38);
  // As tall as the two panels beside it.
  QFrame* fields = MakePanel(page, "FieldsPanel", 282, 54, 139, start->y() + start->height() - 54);
  y = 4;
  vnevcbox = MakeCheck(fields, "vnevcbox", QStringLiteral("&Vezetéknév"), true, 8, y);
  knevcbox = MakeCheck(fields, "knevcbox", QStringLiteral("&Keresztnév"), true, 8, y += kCheckStep);
  varoscbox = MakeCheck(fields, "varoscbox", QStringLiteral("&Város"), false, 8, y += kCheckStep);
  utcacbox = MakeCheck(fields, "utcacbox", QStringLiteral("&Utca"), false, 8, y += kCheckStep);
  telcbox = MakeCheck(fields, "telcbox", QStringLiteral("&Telefon"), false, 8, y += kCheckStep);
  emailcbox = MakeCheck(fields, "emailcbox", QStringLiteral("&email"), false, 8, y += kCheckStep);
  webcbox = MakeCheck(fields, "webcbox", QStringLiteral("&WEB"), false, 8, y += kCheckStep);
  megjcbox =
      MakeCheck(fields, "megjcbox", QStringLiteral("Me&gjegyzés"), false, 8, y += kCheckStep);
  megjcbox->setToolTip(QString::fromUtf8(kExtrasTip));

  telszamcbox = MakeCheck(page, "telszamcbox", QString::fromUtf8(kPhoneDigitsCaption), false, 8,
                          kPhoneDigitsY);
  // The digits are those of the telephone numbers: the option searches them, and goes when they
  // are no longer searched.
  connect(telszamcbox, &QCheckBox::toggled, telcbox, [this](bool on) {
    if (on) telcbox->setChecked(true);
  });
  connect(telcbox, &QCheckBox::toggled, telszamcbox, [this](bool on) {
    if (!on) telszamcbox->setChecked(false);
  });

  kigyujt1btn =
      MakeButton(page, "kigyujt1btn", ToolIcon(ToolPicture::Find), QStringLiteral("K&igyűjtés"),
                 kPageRight - 2 * kButtonWidth - 6, kButtonsY);
  kigyujt1btn->setEnabled(false);
  BitBtn4 = MakeButton(page, "BitBtn4", style()->standardIcon(QStyle::SP_DialogCancelButton),
                       QStringLiteral("Bezárás"), kPageRight - kButtonWidth, kButtonsY);
  connect(kigyujt1btn, &QPushButton::clicked, this, &Tfinddialog::kigyujt1btnClick);
  connect(BitBtn4, &QPushButton::clicked, this, &Tfinddialog::BitBtn4Click);
}

void Tfinddialog::CreateDetailedPage() {
  QWidget* page = TabSheet2;
  constexpr int kPanelWidth = kPageRight - 8;
  constexpr int kPanelHeight = 8 + 2 * kRowStep + 2;
  constexpr int kFieldsX = 44;             // right of the panels' headings
  constexpr int kRight = kPanelWidth - 8;  // where the rows of a panel end

  QFrame* panel1 = MakePanel(page, "Panel1", 8, 6, kPanelWidth, kPanelHeight);
  MakeLabel(panel1, "mainname", QStringLiteral("Név:"), 6, 10, nullptr, true);
  vnev = LabelledEdit(panel1, "l_vnev", QStringLiteral("Vezeték&név:"), "vnev", kFieldsX, 5, 110);
  knev = LabelledEdit(panel1, "l_kenv", QStringLiteral("&Keresztnév:"), "knev", 228, 5, 0);
  StretchTo(knev, kRight);
  enev = LabelledEdit(panel1, "l_elonev", QStringLiteral("Egyéb előtétek:"), "enev", kFieldsX,
                      5 + kRowStep, 90);

  QFrame* panel2 = MakePanel(page, "Panel2", 8, 6 + kPanelHeight + 4, kPanelWidth, kPanelHeight);
  MakeLabel(panel2, "mainaddress", QStringLiteral("Cím:"), 6, 10, nullptr, true);
  QLabel* l_orszag = MakeLabel(panel2, "l_orszag", QStringLiteral("Ország:"), kFieldsX, 9);
  orszag = new QComboBox(panel2);
  orszag->setObjectName(QStringLiteral("orszag"));
  orszag->setEditable(true);
  orszag->setInsertPolicy(QComboBox::NoInsert);
  orszag->setCompleter(nullptr);
  orszag->addItems({QStringLiteral("Magyar"), QStringLiteral("Egyéb")});
  orszag->setEditText(QStringLiteral("Magyar"));
  orszag->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  orszag->setGeometry(l_orszag->x() + l_orszag->width() + 4, 5, 72, kEditHeight);
  NameByLabel(orszag, l_orszag);
  irsz = RightEdit(panel2, "l_irsz", QStringLiteral("&Irányítószám:"), "irsz", kRight, 5, 40);
  varos = LabelledEdit(panel2, "l_varos", QStringLiteral("Váro&s:"), "varos", 164, 5, 0);
  StretchTo(varos, LabelOf(irsz)->x() - 8);
  hazsz =
      RightEdit(panel2, "l_hazsz", QStringLiteral("&Házszám:"), "hazsz", kRight, 5 + kRowStep, 40);
  utca = LabelledEdit(panel2, "l_utca", QStringLiteral("&Utca / tér:"), "utca", kFieldsX,
                      5 + kRowStep, 0);
  StretchTo(utca, LabelOf(hazsz)->x() - 8);

  QFrame* panel3 =
      MakePanel(page, "Panel3", 8, 6 + 2 * (kPanelHeight + 4), kPanelWidth, kPanelHeight);
  tel = LabelledEdit(panel3, "Label3", QStringLiteral("&Telefon:"), "tel", 6, 5, 110, true);
  email = LabelledEdit(panel3, "Label4", QStringLiteral("&eMail:"), "email", 200, 5, 0, true);
  StretchTo(email, kRight);
  web = LabelledEdit(panel3, "Label5", QStringLiteral("&WEB:"), "web", 6, 5 + kRowStep, 0, true);
  // The web address lines up with the telephone number.
  web->move(tel->x(), web->y());
  StretchTo(web, kRight);

  Label7 = new QLabel(MessageText(kLabel7Design), page);
  Label7->setObjectName(QStringLiteral("Label7"));
  QFont small = Label7->font();
  small.setPixelSize(8);
  Label7->setFont(small);
  Label7->setGeometry(10, panel3->y() + panel3->height() + 3, kPanelWidth, 22);
  Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // What a vCard book keeps beside the record, in a row of its own under the note.
  const int extras_y = Label7->y() + Label7->height();
  csoport =
      LabelledEdit(page, "l_csoport", QStringLiteral("Cs&oport:"), "csoport", 10, extras_y, 110);
  megjegyzes = LabelledEdit(page, "l_megjegyzes", QStringLiteral("Meg&jegyzés:"), "megjegyzes",
                            csoport->x() + csoport->width() + 12, extras_y, 0);
  StretchTo(megjegyzes, kPageRight);
  for (QLineEdit* edit : {csoport, megjegyzes}) {
    edit->setToolTip(QString::fromUtf8(kExtrasTip));
    LabelOf(edit)->setToolTip(edit->toolTip());
  }
  // The book's groups are offered as the user types; filled when the entry takes the focus.
  auto* groups = new QCompleter(new QStringListModel(csoport), csoport);
  groups->setObjectName(QStringLiteral("csoportok"));
  groups->setCaseSensitivity(Qt::CaseInsensitive);
  groups->setFilterMode(Qt::MatchStartsWith);
  csoport->setCompleter(groups);
  // While the list is open the keys go to it: Enter must not end there (see eventFilter).
  groups->popup()->installEventFilter(this);

  telszam2cbox = MakeCheck(page, "telszam2cbox", QString::fromUtf8(kPhoneDigitsCaption), false, 10,
                           kPhoneDigitsY);

  kigyujt2btn =
      MakeButton(page, "kigyujt2btn", ToolIcon(ToolPicture::Find), QStringLiteral("K&igyűjtés"),
                 kPageRight - 2 * kButtonWidth - 6, kButtonsY);
  kigyujt2btn->setEnabled(false);
  BitBtn8 = MakeButton(page, "BitBtn8", style()->standardIcon(QStyle::SP_DialogCancelButton),
                       QStringLiteral("Bezárás"), kPageRight - kButtonWidth, kButtonsY);
  connect(kigyujt2btn, &QPushButton::clicked, this, &Tfinddialog::kigyujt2btnClick);
  connect(BitBtn8, &QPushButton::clicked, this, &Tfinddialog::BitBtn4Click);

  for (QLineEdit* edit :
       {vnev, knev, enev, varos, irsz, utca, hazsz, tel, email, web, csoport, megjegyzes}) {
    connect(edit, &QLineEdit::textChanged, this, &Tfinddialog::vnevChange);
  }
}

void Tfinddialog::SetTabOrder() {
  const std::initializer_list<QWidget*> quick = {
      szoveg,    kisbnagybcbox, ekezetekcbox, wholecbox,   distinctcbox, behelycbox, elorol1rb,
      innen1rb,  hatulrol1rb,   vnevcbox,     knevcbox,    varoscbox,    utcacbox,   telcbox,
      emailcbox, webcbox,       megjcbox,     telszamcbox, kigyujt1btn,  BitBtn4};
  const std::initializer_list<QWidget*> detailed = {
      vnev, knev,  enev, orszag,  varos,      irsz,         utca,        hazsz,
      tel,  email, web,  csoport, megjegyzes, telszam2cbox, kigyujt2btn, BitBtn8};
  QWidget* previous = PageControl1;
  for (QWidget* w : quick) {
    setTabOrder(previous, w);
    previous = w;
  }
  for (QWidget* w : detailed) {
    setTabOrder(previous, w);
    previous = w;
  }
}

int Tfinddialog::ActivePage() const {
  return PageControl1->currentIndex();
}

QString Tfinddialog::QuickText() const {
  return szoveg->text();
}

TKeresesiMezok Tfinddialog::Fields() const {
  TKeresesiMezok fields;
  fields.vnev = vnevcbox->isChecked();
  fields.knev = knevcbox->isChecked();
  fields.varos = varoscbox->isChecked();
  fields.utca = utcacbox->isChecked();
  fields.tel = telcbox->isChecked();
  fields.email = emailcbox->isChecked();
  fields.web = webcbox->isChecked();
  fields.megjegyzes = megjcbox->isChecked();
  return fields;
}

TKeresesiFeltetelek Tfinddialog::Options() const {
  TKeresesiFeltetelek options;
  options.CaseSensitive = kisbnagybcbox->isChecked();
  options.ReplaceAccents = ekezetekcbox->isChecked();
  options.WholeField = wholecbox->isChecked();
  options.Distinct = distinctcbox->isChecked();
  options.Start = innen1rb->isChecked()      ? TStart::FromCurrent
                  : hatulrol1rb->isChecked() ? TStart::FromLast
                                             : TStart::FromFirst;
  options.Fields = Fields();
  options.PhoneDigits = telszamcbox->isChecked();
  return options;
}

TKeresesiFeltetelek Tfinddialog::NamedOptions() const {
  TKeresesiFeltetelek options = Options();
  // The results window shows whose each hit is.
  options.Names = true;
  return options;
}

TReszletesMinta Tfinddialog::Minta() const {
  TReszletesMinta minta;
  minta.vnev.Store(StoredText(vnev->text()));
  minta.knev.Store(StoredText(knev->text()));
  minta.enev.Store(StoredText(enev->text()));
  minta.varos.Store(StoredText(varos->text()));
  minta.irsz.Store(StoredText(irsz->text()));
  minta.utca.Store(StoredText(utca->text()));
  minta.hazsz.Store(StoredText(hazsz->text()));
  minta.tel.Store(StoredText(tel->text()));
  minta.email.Store(StoredText(email->text()));
  minta.web.Store(StoredText(web->text()));
  minta.csoport.Store(StoredText(csoport->text()));
  minta.megjegyzes.Store(StoredText(megjegyzes->text()));
  minta.tel_by_digits = telszam2cbox->isChecked();
  return minta;
}

void Tfinddialog::szovegChange() {
  kigyujt1btn->setEnabled(!szoveg->text().isEmpty());
}

void Tfinddialog::vnevChange() {
  qsizetype length = 0;
  for (const QLineEdit* edit :
       {vnev, knev, enev, varos, irsz, utca, hazsz, tel, email, web, csoport, megjegyzes}) {
    length += edit->text().size();
  }
  kigyujt2btn->setEnabled(length > 0);
}

const TAdatlapLista* Tfinddialog::SearchedBook() const {
  return active_book_.ActiveDocument();
}

void Tfinddialog::kigyujt1btnClick() {
  last_run_ = kigyujt1btn;
  const TKeresesiFeltetelek options = NamedOptions();
  const std::string text = StoredText(szoveg->text());
  Run([&](const TAdatlapLista& book, std::vector<TTalalat>& rows) {
    QuickSearch(book, text, options, rows);
  });
}

void Tfinddialog::kigyujt2btnClick() {
  last_run_ = kigyujt2btn;
  const TKeresesiFeltetelek options = NamedOptions();
  const TReszletesMinta minta = Minta();
  // Without an entry every record would match; the button is disabled then.
  if (minta.Empty()) return;
  Run([&](const TAdatlapLista& book, std::vector<TTalalat>& rows) {
    DetailedSearch(book, minta, options, rows);
  });
}

void Tfinddialog::Run(const Search& search) {
  // The document as it is at the click; with no phone book window open there is nothing to
  // search, and the run finds nothing.
  const TAdatlapLista* book = SearchedBook();
  bool found = false;
  const auto fill = [&](std::vector<TTalalat>& rows) {
    if (book) {
      search(*book, rows);
    } else {
      rows.clear();
    }
    found = !rows.empty();
  };
  if (results_) {
    results_->Refill(fill);
  } else {
    std::vector<TTalalat> rows;
    fill(rows);
  }
  if (found) {
    if (results_) results_->ShowResults();
    return;
  }
  TDialogs::Message(this, QMessageBox::Information, QString::fromUtf8(kNotFoundTitle),
                    QString::fromUtf8(kNotFoundText), QMessageBox::Ok);
}

void Tfinddialog::ListGroupMembers(const QString& group) {
  if (group.isEmpty()) return;
  // The dialog shows the search that listed them, as if typed: the results window titles it after
  // the detailed page, and F3 repeats it.
  for (QLineEdit* edit :
       {vnev, knev, enev, varos, irsz, utca, hazsz, tel, email, web, csoport, megjegyzes}) {
    edit->clear();
  }
  csoport->setText(group);
  PageControl1->setCurrentIndex(kDetailedPage);
  last_run_ = kigyujt2btn;
  TKeresesiFeltetelek options = NamedOptions();
  // Every member, whichever record the book shows.
  options.Start = TStart::FromFirst;
  const TReszletesMinta minta = Minta();
  Run([&](const TAdatlapLista& book, std::vector<TTalalat>& rows) {
    DetailedSearch(book, minta, options, rows);
  });
}

bool Tfinddialog::RepeatLastSearch() {
  // The button stands for its page's entries as they are now: the ones the last run took, unless
  // the user has changed them since.
  if (!last_run_ || !last_run_->isEnabled()) return false;
  // The results window titles the run after the page in view.
  const bool quick = last_run_ == kigyujt1btn;
  PageControl1->setCurrentIndex(quick ? kQuickPage : kDetailedPage);
  if (quick) {
    kigyujt1btnClick();
  } else {
    kigyujt2btnClick();
  }
  return true;
}

void Tfinddialog::BitBtn4Click() {
  close();
}

void Tfinddialog::TabSheet1Enter() {
  szoveg->setFocus(Qt::OtherFocusReason);
}

void Tfinddialog::PageControl1Change(int index) {
  // Enter runs the search of the page in view.
  kigyujt1btn->setDefault(index == kQuickPage);
  kigyujt2btn->setDefault(index == kDetailedPage);
  FocusPage(index);
}

void Tfinddialog::PageControl1Enter() {
  FocusPage(PageControl1->currentIndex());
  Label7->setText(MessageText(kLabel7Text));
}

void Tfinddialog::FocusPage(int index) {
  if (index == kQuickPage) {
    szoveg->setFocus(Qt::OtherFocusReason);
  } else if (index == kDetailedPage) {
    vnev->setFocus(Qt::OtherFocusReason);
  }
}

void Tfinddialog::OfferGroups() {
  QStringList names;
  if (const TAdatlapLista* book = SearchedBook()) {
    for (const std::string& group :
         BookGroups(StoreRecordSource(book->Records(), &book->AllExtras()))) {
      names << QString::fromStdString(group);
    }
  }
  static_cast<QStringListModel*>(csoport->completer()->model())->setStringList(names);
}

void Tfinddialog::FocusChanged(QWidget* old, QWidget* now) {
  if (!now || now->window() != this) return;
  if (now == csoport) OfferGroups();
  if (now == PageControl1->tabBar() || now == PageControl1) {
    PageControl1Enter();
    return;
  }
  // Entering the quick page from elsewhere in this dialog; coming back from another window leaves
  // the focus where the user left it.
  if (TabSheet1->isAncestorOf(now) && old && old->window() == this &&
      !TabSheet1->isAncestorOf(old)) {
    TabSheet1Enter();
  }
}

void Tfinddialog::showEvent(QShowEvent* event) {
  // Every time it comes up from hidden it stands in the middle of the screen, as it did the first
  // time, wherever the user had moved it.
  if (!event->spontaneous()) CentreOnScreen(this);
  QDialog::showEvent(event);
}

bool Tfinddialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the group entry with its offered groups open takes the chosen group, as the list
  // does, and runs the search, as Enter in any entry does: one Enter, not two.
  QCompleter* groups = csoport->completer();
  if (event->type() == QEvent::KeyPress && groups && watched == groups->popup()) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      static_cast<QObject*>(groups)->eventFilter(watched, event);
      QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
      QCoreApplication::sendEvent(csoport, &again);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void Tfinddialog::keyPressEvent(QKeyEvent* event) {
  // Esc presses the cancel button of the page in view; the third page has none.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
      PageControl1->currentIndex() == kReplacePage) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace cimtekercs
