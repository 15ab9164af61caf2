#include "shell/mainform.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "birthdays/birthdaywindow.h"
#include "duplicates/duplicatescommands.h"
#include "interchange/contactsdialogs.h"
#include "interchange/importintobook.h"
#include "phonebook/cimtekercs_form.h"
#include "printing/nyomtatas.h"
#include "search/finddialog.h"
#include "versions/versionsdialog.h"
#include "versions/versionsettings.h"
#include "shell/helpwindow.h"
#include "widgets/contactlinks.h"
#include "widgets/dialogs.h"
#include "widgets/errorreport.h"
#include "widgets/menumerge.h"
#include "widgets/programfont.h"
#include "widgets/singleinstance.h"
#include "widgets/toolicons.h"
#include "shell/version.h"

namespace cimtekercs {

namespace {

constexpr int kPanelWidths[3] = {50, 400, 50};
constexpr int kCommitWidth = 56;
// The commit button's captions: a begun record, a changed shown record.
const QString kFelvetelCaption = QStringLiteral("&Felvétel");
const QString kModositasCaption = QStringLiteral("Módosítás");

void Gap(QToolBar* bar) {
  auto* gap = new QWidget(bar);
  gap->setFixedWidth(8);
  bar->addWidget(gap);
}

// The program's own File items follow the described ones behind a separator of their own, and
// come before Exit's separator: Exit stays the last item.
void AddBeforeExit(QMenu* file, const char* separator_name, const QList<QAction*>& items) {
  QAction* exit_separator = nullptr;
  for (QAction* item : file->actions()) {
    if (item->objectName() == QLatin1String("N4")) exit_separator = item;
  }
  file->insertSeparator(exit_separator)->setObjectName(QString::fromLatin1(separator_name));
  file->insertActions(exit_separator, items);
}

void ShowInformation(QWidget* parent, const QString& text) {
  TDialogs::Message(parent, QMessageBox::Information, QStringLiteral("Információ"), text,
                    QMessageBox::Ok);
}

}  // namespace

Tmainform::Tmainform(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("mainform"));
  // FormCreate.
  setWindowTitle(QStringLiteral("Címtekercs v") + QString::fromLatin1(VersionText));
  resize(773, 472);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  // Only the View menu shows and hides the tool bar.
  setContextMenuPolicy(Qt::PreventContextMenu);

  mdi_area_ = new QMdiArea(this);
  mdi_area_->setObjectName(QStringLiteral("MdiArea"));
  mdi_area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_area_);
  connect(mdi_area_, &QMdiArea::subWindowActivated, this, &Tmainform::SubWindowActivated);

  CreateActions();
  CreateMenus();
  CreateShortcuts();
  AddPrintPreview();
  AddContactCommands();
  AddVersionsCommand();
  CreateToolBar();
  CreateStatusBar();
  UpdateCommands(0);
  RebuildMenuBar();
  qApp->installEventFilter(this);
  // What a save could not keep of a book's previous file is told here, not on standard error.
  versions::SetNoticeSink([this](const std::string& text) {
    SetStatusPanel(1, QString::fromUtf8(text));
    status_panels_[1]->setToolTip(QString::fromUtf8(text));
  });
}

Tmainform::~Tmainform() {
  // The phone book windows go first, while this window is whole; they report nothing on the way.
  // Closed windows whose deletion is still pending are no longer in the area's list: look for
  // every frame window among the children.
  qApp->removeEventFilter(this);
  versions::SetNoticeSink({});
  disconnect(mdi_area_, nullptr, this, nullptr);
  for (QMdiSubWindow* window : mdi_area_->findChildren<QMdiSubWindow*>()) {
    disconnect(window, nullptr, this, nullptr);
  }
  qDeleteAll(mdi_area_->findChildren<QMdiSubWindow*>(Qt::FindDirectChildrenOnly));
  qDeleteAll(mdi_area_->viewport()->findChildren<QMdiSubWindow*>(Qt::FindDirectChildrenOnly));
}

QAction* Tmainform::MakeAction(const char* name, const QString& text,
                               void (Tmainform::*handler)()) {
  auto* action = new QAction(text, this);
  action->setObjectName(QString::fromLatin1(name));
  connect(action, &QAction::triggered, this, handler);
  return action;
}

void Tmainform::CreateActions() {
  New2 = MakeAction("New2", QStringLiteral("&New..."), &Tmainform::New1Click);
  New2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  New2->setToolTip(QStringLiteral("Új címtekercs"));
  New2->setIcon(ToolIcon(ToolPicture::NewBook));
  Open1 = MakeAction("Open1", QStringLiteral("&Open..."), &Tmainform::Open1Click);
  Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  Open1->setToolTip(QStringLiteral("Megynyitás"));
  Open1->setIcon(ToolIcon(ToolPicture::OpenBook));
  Save1 = MakeAction("Save1", QStringLiteral("&Save"), &Tmainform::Save1Click);
  Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  Save1->setToolTip(QStringLiteral("Mentés"));
  Save1->setIcon(ToolIcon(ToolPicture::Save));
  SaveAs1 = MakeAction("SaveAs1", QStringLiteral("Save &As..."), &Tmainform::SaveAs1Click);

  // The check marks belong to the handlers: undo the toolkit's own flip before they run.
  Autosave1 = new QAction(QStringLiteral("Autosave"), this);
  Autosave1->setObjectName(QStringLiteral("Autosave1"));
  Autosave1->setCheckable(true);
  Autosave1->setStatusTip(QStringLiteral("A felvétel utáni automatikus mentés"));
  connect(Autosave1, &QAction::triggered, this, [this](bool checked) {
    Autosave1->setChecked(!checked);
    Autosave1Click();
  });
  Toolbar2 = new QAction(QStringLiteral("Toolbar"), this);
  Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
  Toolbar2->setCheckable(true);
  Toolbar2->setChecked(true);
  connect(Toolbar2, &QAction::triggered, this, [this](bool checked) {
    Toolbar2->setChecked(!checked);
    Toolbar2Click();
  });

  Print1 = MakeAction("Print1", QStringLiteral("Print..."), &Tmainform::PrintButtonClick);
  Print1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  Print1->setToolTip(QStringLiteral("Nyomtatás"));
  Print1->setIcon(ToolIcon(ToolPicture::Print));
  Exit2 = MakeAction("Exit2", QStringLiteral("&Exit"), &Tmainform::Exit1Click);
  Exit2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  Exit2->setToolTip(QStringLiteral("Kilépés"));
  Exit2->setIcon(ToolIcon(ToolPicture::Exit));
  About1 = MakeAction("About1", QStringLiteral("&About"), &Tmainform::About1Click);
  About1->setToolTip(QStringLiteral("About"));
  About1->setIcon(ToolIcon(ToolPicture::About));

  FindButton = MakeAction("FindButton", QStringLiteral("Keresés"), &Tmainform::FindButtonClick);
  FindButton->setIcon(ToolIcon(ToolPicture::Find));
  elejeButton =
      MakeAction("elejeButton", QStringLiteral("Legelejére"), &Tmainform::elejeButtonClick);
  elejeButton->setIcon(ToolIcon(ToolPicture::First));
  VegeButton = MakeAction("VegeButton", QStringLiteral("Legvégére"), &Tmainform::VegeButtonClick);
  VegeButton->setIcon(ToolIcon(ToolPicture::Last));
  elozoButton = MakeAction("elozoButton", QStringLiteral("Vissza"), &Tmainform::elozoButtonClick);
  elozoButton->setIcon(ToolIcon(ToolPicture::Back));
  UjElemButton =
      MakeAction("UjElemButton", QStringLiteral("Új elem"), &Tmainform::UjElemButtonClick);
  UjElemButton->setIcon(ToolIcon(ToolPicture::NewRecord));
  KovButton = MakeAction("KovButton", QStringLiteral("Előre"), &Tmainform::KovButtonClick);
  KovButton->setIcon(ToolIcon(ToolPicture::Forward));
  felvitel = MakeAction("felvitel", kFelvetelCaption, &Tmainform::felvitelClick);
  felvitel->setIconText(kFelvetelCaption);
  felvitel->setVisible(false);
}

void Tmainform::CreateMenus() {
  File1 = new QMenu(QStringLiteral("&File"), this);
  File1->setObjectName(QStringLiteral("File1"));
  File1->addAction(New2);
  File1->addAction(Open1);
  File1->addAction(Save1);
  File1->addAction(SaveAs1);
  File1->addAction(Autosave1);
  File1->addAction(Print1);
  File1->addSeparator()->setObjectName(QStringLiteral("N4"));
  File1->addAction(Exit2);

  View2 = new QMenu(QStringLiteral("&View"), this);
  View2->setObjectName(QStringLiteral("View2"));
  View2->addAction(Toolbar2);
  View2->addSeparator()->setObjectName(QStringLiteral("N2"));
  View2->setSeparatorsCollapsible(false);  // the menu ends with its separator

  Internet1 = new QMenu(QStringLiteral("&Internet"), this);
  Internet1->setObjectName(QStringLiteral("Internet1"));
  MakeAction("Emailpreferences1", QStringLiteral("&Email preferences"),
             &Tmainform::Emailpreferences1Click);
  Internet1->addAction(findChild<QAction*>(QStringLiteral("Emailpreferences1")));
  Internet1->addAction(MakeAction("Homepagesettings1", QStringLiteral("&Homepage settings"),
                                  &Tmainform::Homepagesettings1Click));
  Internet1->addSeparator()->setObjectName(QStringLiteral("N1"));
  Internet1->addAction(MakeAction("Internalmailing1", QStringLiteral("Internal &mailing"),
                                  &Tmainform::Internalmailing1Click));
  Internet1->addAction(MakeAction("Fastinternalbrowser1", QStringLiteral("Fast internal &browser"),
                                  &Tmainform::Fastinternalbrowser1Click));

  Help1 = new QMenu(QStringLiteral("&Help"), this);
  Help1->setObjectName(QStringLiteral("Help1"));
  Help1->addAction(MakeAction("Help2", QStringLiteral("&Help"), &Tmainform::Help2Click));
  Help1->addSeparator()->setObjectName(QStringLiteral("N3"));
  Help1->addAction(About1);

  File1->setProperty("groupIndex", 0);
  View2->setProperty("groupIndex", 1);
  Internet1->setProperty("groupIndex", 9);
  Help1->setProperty("groupIndex", 9);
}

void Tmainform::CreateShortcuts() {
  // Keys a desktop user expects, where the described menus leave them free. Ctrl+W needs nothing
  // here: the phone book windows' own frames close on it, through their close handling.
  SaveAs1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  if (auto* help = findChild<QAction*>(QStringLiteral("Help2"))) {
    help->setShortcut(Qt::Key_F1);
    // Help answers from the find dialog and the results window too.
    help->setShortcutContext(Qt::ApplicationShortcut);
  }
  // Without a menu item it belongs to the window itself, so it works with the tool bar hidden.
  RepeatFind =
      MakeAction("RepeatFind", QStringLiteral("Keresés ismét"), &Tmainform::RepeatFindClick);
  RepeatFind->setShortcut(Qt::Key_F3);
  addAction(RepeatFind);
  // It needs a phone book, as Find does.
  RepeatFind->setEnabled(FindButton->isEnabled());
  connect(FindButton, &QAction::enabledChanged, RepeatFind, &QAction::setEnabled);
}

void Tmainform::AddPrintPreview() {
  // Behind the described File items; it needs a phone book, as Print does.
  PrintPreview1 = MakeAction("PrintPreview1", QStringLiteral("Nyomtatási &kép"),
                             &Tmainform::PrintPreview1Click);
  PrintPreview1->setEnabled(Print1->isEnabled());
  connect(Print1, &QAction::enabledChanged, PrintPreview1, &QAction::setEnabled);
  AddBeforeExit(File1, "PrintPreviewSeparator", {PrintPreview1});
}

void Tmainform::AddContactCommands() {
  // Behind the described File items too. Export needs a phone book, as Print does.
  Importalas1 = MakeAction("Importalas1", QStringLiteral("&Importálás..."),
                           &Tmainform::Importalas1Click);
  Exportalas1 = MakeAction("Exportalas1", QStringLiteral("E&xportálás..."),
                           &Tmainform::Exportalas1Click);
  Exportalas1->setEnabled(Print1->isEnabled());
  connect(Print1, &QAction::enabledChanged, Exportalas1, &QAction::setEnabled);
  AddBeforeExit(File1, "ContactsSeparator", {Importalas1, Exportalas1});
}

void Tmainform::AddVersionsCommand() {
  // Before Exit's separator, behind one of its own; it needs a phone book, as Print does.
  KorabbiValtozatok1 = MakeAction("KorabbiValtozatok1", QStringLiteral("Korábbi &változatok..."),
                                  &Tmainform::KorabbiValtozatok1Click);
  KorabbiValtozatok1->setEnabled(Print1->isEnabled());
  connect(Print1, &QAction::enabledChanged, KorabbiValtozatok1, &QAction::setEnabled);
  AddBeforeExit(File1, "VersionsSeparator", {KorabbiValtozatok1});
}

void Tmainform::CreateToolBar() {
  tool_bar_ = new QToolBar(this);
  tool_bar_->setObjectName(QStringLiteral("ToolBar1"));
  tool_bar_->setMovable(false);
  tool_bar_->setFloatable(false);
  tool_bar_->setIconSize(QSize(16, 16));
  addToolBar(Qt::TopToolBarArea, tool_bar_);

  const auto button = [this](QAction* action, const char* name) {
    tool_bar_->addAction(action);
    QWidget* widget = tool_bar_->widgetForAction(action);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setFixedSize(25, 22);
  };
  button(New2, "SpeedButton1");
  button(Open1, "SpeedButton2");
  button(Save1, "SaveButton");
  Gap(tool_bar_);
  button(FindButton, "FindButton");
  button(Print1, "PrintButton");
  Gap(tool_bar_);
  button(About1, "SpeedButton7");
  button(Exit2, "SpeedButton6");
  Gap(tool_bar_);
  button(elejeButton, "elejeButton");
  button(VegeButton, "VegeButton");
  Gap(tool_bar_);
  button(elozoButton, "elozoButton");
  button(UjElemButton, "UjElemButton");
  button(KovButton, "KovButton");
  Gap(tool_bar_);
  tool_bar_->addAction(felvitel);
  auto* commit = static_cast<QToolButton*>(tool_bar_->widgetForAction(felvitel));
  commit->setObjectName(QStringLiteral("felvitelButton"));
  commit->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Either caption whole in the program's font: 56 pixels where that is room enough.
  commit->setFont(ProgramFont());
  int width = kCommitWidth;
  for (const QString& caption : {kFelvetelCaption, kModositasCaption}) {
    commit->setText(caption);
    width = std::max(width, commit->sizeHint().width());
  }
  commit->setText(felvitel->iconText());
  commit->setFixedSize(width, 22);
}

void Tmainform::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  bar->setSizeGripEnabled(false);
  bar->setFont(ProgramFont());
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    panel->setFixedWidth(kPanelWidths[i]);
    if (i == 0) {
      // Count and position whole, up to seven digits each (a book of a million records).
      const int text = panel->fontMetrics().horizontalAdvance(QStringLiteral("9999999:9999999"));
      const QMargins frame = panel->contentsMargins();
      panel->setFixedWidth(std::max(kPanelWidths[0], text + frame.left() + frame.right() + 8));
    }
    bar->addWidget(panel);
    status_panels_[i] = panel;
  }
}

TCimtekercs_form* Tmainform::ActiveBook() const {
  return active_book_;
}

const TAdatlap* Tmainform::ActiveFirst() const {
  return active_first_owner_ ? active_first_owner_->Book().First() : nullptr;
}

const TAdatlapLista* Tmainform::ActiveFirstBook() const {
  return active_first_owner_ ? &active_first_owner_->Book() : nullptr;
}

const TAdatlapLista* Tmainform::ActiveDocument() const {
  return active_book_ && !active_book_->IsClosed() ? &active_book_->Book() : nullptr;
}

void Tmainform::ShowActiveRecord(std::int32_t n) {
  // ActiveBook now, not the window that was searched; none once that window has closed.
  if (!active_book_ || active_book_->IsClosed()) return;
  active_book_->UgrasAdottSzamura(n);
  active_book_->ShowCurrentRecord();
}

PrintJobSource Tmainform::PrintSource() const {
  PrintJobSource job;
  if (const TCimtekercs_form* book = ActiveBook(); book && !book->IsClosed()) {
    job.records = &book->Book().Records();
    job.extras = &book->Book().AllExtras();
    job.fileName = book->Book().FileName();
  }
  return job;
}

void Tmainform::SetStatus(const QString& panel0, const QString& panel1, const QString& panel2) {
  status_panels_[0]->setText(panel0);
  status_panels_[1]->setText(panel1);
  status_panels_[2]->setText(panel2);
}

void Tmainform::SetStatusPanel(int panel, const QString& text) {
  if (panel >= 0 && panel < 3) status_panels_[panel]->setText(text);
}

QString Tmainform::StatusPanelText(int panel) const {
  return panel >= 0 && panel < 3 ? status_panels_[panel]->text() : QString();
}

void Tmainform::ShowFelvitel(bool show) {
  felvitel_shown_ = show;
  UpdateFelvitel();
}

void Tmainform::UpdateCommands(int delta) {
  const bool any = PhoneBooks().size() + delta != 0;
  for (QAction* command : {Save1, SaveAs1, Autosave1, Print1, FindButton, elejeButton, VegeButton,
                           elozoButton, KovButton, UjElemButton}) {
    command->setEnabled(any);
  }
  if (!any) Autosave1->setChecked(false);
}

QList<TCimtekercs_form*> Tmainform::PhoneBooks() const {
  QList<TCimtekercs_form*> books;
  for (QMdiSubWindow* window : mdi_area_->subWindowList()) {
    auto* book = qobject_cast<TCimtekercs_form*>(window->widget());
    if (book && !book->IsClosed()) books.append(book);
  }
  return books;
}

TCimtekercs_form* Tmainform::ActivePhoneBook() const {
  QMdiSubWindow* window = mdi_area_->currentSubWindow();
  auto* book = window ? qobject_cast<TCimtekercs_form*>(window->widget()) : nullptr;
  return book && !book->IsClosed() ? book : nullptr;
}

void Tmainform::Tile() {
  // The phone book windows cannot be resized, so tiling lays them out side by side at their own
  // size, row after row, top to bottom (one above the other when two do not fit side by side).
  const int width = mdi_area_->viewport()->width();
  int x = 0;
  int y = 0;
  int row_height = 0;
  for (QMdiSubWindow* window : mdi_area_->subWindowList(QMdiArea::CreationOrder)) {
    if (window->isMinimized() || window->isHidden()) continue;
    const QSize size = window->size();
    if (x > 0 && x + size.width() > width) {
      x = 0;
      y += row_height;
      row_height = 0;
    }
    window->move(x, y);
    x += size.width();
    row_height = std::max(row_height, size.height());
  }
  ArrangeIcons();
}

void Tmainform::Cascade() {
  mdi_area_->cascadeSubWindows();
}

void Tmainform::ArrangeIcons() {
  // Minimised windows in a row along the bottom edge, left to right, as many rows as they need.
  const QRect area = mdi_area_->viewport()->rect();
  int x = 0;
  int y = area.bottom() + 1;
  int row_height = 0;
  for (QMdiSubWindow* window : mdi_area_->subWindowList(QMdiArea::CreationOrder)) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    if (x > 0 && x + size.width() > area.width()) {
      x = 0;
      y -= row_height;
      row_height = 0;
    }
    row_height = std::max(row_height, size.height());
    window->move(x, y - size.height());
    x += size.width();
  }
}

bool Tmainform::ClosePhoneBooks() {
  for (QMdiSubWindow* window : mdi_area_->subWindowList()) {
    auto* book = qobject_cast<TCimtekercs_form*>(window->widget());
    if (book && !book->IsClosed() && !window->close()) return false;
  }
  return true;
}

void Tmainform::BookActivated(TCimtekercs_form* book) {
  if (!book || book->IsClosed()) return;
  active_book_ = book;
  active_first_owner_ = book->Book().First() ? book : nullptr;
}

void Tmainform::BookCleared(const TCimtekercs_form* book) {
  if (active_first_owner_ == book) active_first_owner_ = nullptr;
}

void Tmainform::BookChangeShown(const TCimtekercs_form*) {
  UpdateFelvitel();
}

void Tmainform::UpdateFelvitel() {
  // Without a begun record to commit, the commit button stores a change of the shown record.
  const TCimtekercs_form* active = ActivePhoneBook();
  const bool store = !felvitel_shown_ && active && active->HasUnstoredChange();
  const QString caption = store ? kModositasCaption : kFelvetelCaption;
  felvitel->setText(caption);
  felvitel->setIconText(caption);
  felvitel->setVisible(felvitel_shown_ || store);
}

void Tmainform::BookClosed(const TCimtekercs_form* book) {
  if (active_book_ == book) active_book_ = nullptr;
  if (active_first_owner_ == book) active_first_owner_ = nullptr;
  if (last_activated_ == book) last_activated_ = nullptr;
  // The commit button goes with the last window that has a begun record.
  bool begun = false;
  for (const TCimtekercs_form* other : PhoneBooks()) {
    begun = begun || other->Book().BegunRecordAwaits();
  }
  if (!begun) ShowFelvitel(false);
}

TCimtekercs_form* Tmainform::CreatePhoneBook() {
  auto* window = new QMdiSubWindow(
      mdi_area_, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                     Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  window->setAttribute(Qt::WA_DeleteOnClose);
  auto* book = new TCimtekercs_form(*this);
  duplicates::WireDuplicates(*book, this);
  birthdays::WireBirthdays(*book, this);
  // A group's label in the details part lists the group's members as a search would.
  connect(book, &TCimtekercs_form::groupLinkActivated, this, [this](const QString& group) {
    if (auto* find = qobject_cast<Tfinddialog*>(find_dialog_.data())) find->ListGroupMembers(group);
  });
  window->setWidget(book);
  window->setWindowIcon(QApplication::windowIcon());
  // The system menu offers what the window has: no "stay on top" (the only item with a tick).
  if (QMenu* system_menu = window->systemMenu()) {
    for (QAction* item : system_menu->actions()) {
      if (item->isCheckable()) system_menu->removeAction(item);
    }
  }
  mdi_area_->addSubWindow(window);
  // A fixed single border: the frame is exactly as large as the client area needs.
  window->setFixedSize(window->sizeHint());
  connect(window, &QObject::destroyed, this, &Tmainform::RebuildMenuBar);
  window->show();
  return book;
}

void Tmainform::SubWindowActivated(QMdiSubWindow* window) {
  // A change to none means the frame itself lost the activation: the window that was active is
  // deactivated. Either way the phone book windows name themselves.
  auto* now = window ? qobject_cast<TCimtekercs_form*>(window->widget()) : nullptr;
  if (last_activated_ && last_activated_ != now) last_activated_->FormDeactivate();
  if (now) now->FormActivate();
  last_activated_ = now;
  BookChangeShown(now);
  RebuildMenuBar();
}

void Tmainform::RebuildMenuBar() {
  const std::vector<GroupedMenu<QMenu*>> frame = {
      {0, File1}, {1, View2}, {9, Internet1}, {9, Help1}};
  const TCimtekercs_form* book = ActivePhoneBook();
  const auto menus =
      MergeMenus(frame, book ? book->MergedMenus() : std::vector<GroupedMenu<QMenu*>>{});
  QList<QAction*> wanted;
  for (QMenu* menu : menus) wanted.append(menu->menuAction());
  if (menuBar()->actions() == wanted) return;
  menuBar()->clear();
  for (QMenu* menu : menus) menuBar()->addMenu(menu);
}

template <class F>
void Tmainform::Forward(F&& handler) {
  TCimtekercs_form* book = ActivePhoneBook();
  if (!book) return;
  RunCommand(this, [&] { handler(*book); });
}

void Tmainform::New1Click() {
  RunCommand(this, [this] {
    CreatePhoneBook();
    UpdateCommands(0);
    Cascade();
  });
}

void Tmainform::Open1Click() {
  OpenInNewWindow([](TCimtekercs_form& book) { book.Open1Click(); });
}

void Tmainform::OpenBookFiles(const QStringList& paths) {
  // Each book on its own, as if the user had chosen it in File Open: one that fails is reported
  // and the next one still opens.
  for (const QString& path : paths) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    OpenInNewWindow([&absolute](TCimtekercs_form& book) { book.OpenFile(absolute); });
  }
}

template <class F>
void Tmainform::OpenInNewWindow(F&& load) {
  RunCommand(this, [this, &load] {
    QPointer<TCimtekercs_form> book = CreatePhoneBook();
    QPointer<QWidget> window = book->parentWidget();
    window->showMinimized();
    // A cancelled dialog closes the new window; an error ends the command here, leaving it
    // minimised.
    load(*book);
    UpdateCommands(0);
    if (window && book && !book->IsClosed()) window->showNormal();
    Cascade();
  });
}

void Tmainform::Save1Click() {
  Forward([](TCimtekercs_form& book) { book.Save1Click(); });
}

void Tmainform::SaveAs1Click() {
  Forward([](TCimtekercs_form& book) { book.SaveAs1Click(); });
}

void Tmainform::Autosave1Click() {
  TCimtekercs_form* book = ActivePhoneBook();
  if (!book) return;
  TAdatlapLista& document = book->Book();
  document.SetAutoSave(!document.AutoSave());
  Autosave1->setChecked(document.AutoSave());
}

void Tmainform::FindButtonClick() {
  ShowSingleInstance(find_dialog_);
}

void Tmainform::PrintPreview1Click() {
  if (auto* printing = qobject_cast<Tnyomtatas*>(print_dialog_.data())) printing->ShowPreview(this);
}

void Tmainform::Importalas1Click() {
  std::optional<interchange::ImportResult> result;
  // A vCard book takes a vCard file's cards whole.
  const TCimtekercs_form* target = ActivePhoneBook();
  const bool whole_cards = target != nullptr && target->Book().KeepsExtras();
  if (!RunCommand(this, [&] { result = interchange::AskContactsToImport(this, whole_cards); }) ||
      !result) {
    return;
  }
  QStringList duplicates;
  if (!result->records.empty()) {
    // Into the active phone book, or a new one when none is open.
    TCimtekercs_form* book = ActivePhoneBook();
    if (!book) {
      RunCommand(this, [&] { book = CreatePhoneBook(); });
      UpdateCommands(0);
      Cascade();
    }
    if (book) {
      RunCommand(this, [&] {
        duplicates = duplicates::ImportIntoForm(this, *book, result->records,
                                                interchange::SaveImportedBook, result->extras);
      });
    }
  }
  interchange::ShowImportReport(this, *result, duplicates);
}

void Tmainform::Exportalas1Click() {
  Forward([this](TCimtekercs_form& book) { interchange::ExportBook(this, book.Book()); });
}

void Tmainform::KorabbiValtozatok1Click() {
  const TCimtekercs_form* book = ActivePhoneBook();
  if (!book) return;
  const auto version = versions::AskVersionToOpen(this, book->Book().FileName());
  if (!version) return;
  OpenInNewWindow([&version](TCimtekercs_form& copy) {
    copy.OpenCopy(version->path, versions::VersionDisplayName(*version));
  });
}

void Tmainform::RepeatFindClick() {
  auto* find = qobject_cast<Tfinddialog*>(find_dialog_.data());
  if (!find) return;
  // Before the first search there is nothing to repeat: the user sets one up.
  if (!find->RepeatLastSearch()) ShowSingleInstance(find);
}

void Tmainform::PrintButtonClick() {
  ShowSingleInstance(print_dialog_);
}

void Tmainform::About1Click() {
  ShowSingleInstance(about_box_);
}

void Tmainform::Help2Click() {
  if (!help_window_) help_window_ = new THelpWindow(this);
  ShowSingleInstance(help_window_);
}

void Tmainform::Exit1Click() {
  close();
}

void Tmainform::Toolbar2Click() {
  Toolbar2->setChecked(!Toolbar2->isChecked());
  tool_bar_->setVisible(Toolbar2->isChecked());
}

void Tmainform::elejeButtonClick() {
  Forward([](TCimtekercs_form& book) { book.Legelejre1Click(); });
}

void Tmainform::VegeButtonClick() {
  Forward([](TCimtekercs_form& book) { book.Legvgre1Click(); });
}

void Tmainform::elozoButtonClick() {
  Forward([](TCimtekercs_form& book) { book.Elz1Click(); });
}

void Tmainform::UjElemButtonClick() {
  Forward([](TCimtekercs_form& book) { book.ujelem1Click(); });
}

void Tmainform::KovButtonClick() {
  Forward([](TCimtekercs_form& book) { book.Kvetkez1Click(); });
}

void Tmainform::felvitelClick() {
  Forward([this](TCimtekercs_form& book) {
    if (!felvitel_shown_ && book.HasUnstoredChange()) {
      book.ModositasClick();
      return;
    }
    bool committed = false;
    try {
      committed = book.felvitelClick();
    } catch (...) {
      // The record is committed even when its autosave failed: the window shows the first record
      // again before the error is reported, as after a commit that went through.
      book.Legelejre1Click();
      throw;
    }
    // A commit held back (the user went to the likely same person instead) leaves the page as it is.
    if (committed) book.Legelejre1Click();
  });
}

// The Internet commands hand the work to the user's own mail program and web browser.
void Tmainform::Emailpreferences1Click() {
  ShowInformation(
      this, QStringLiteral("A leveleket a számítógépen beállított alapértelmezett levelezőprogram "
                           "küldi.\nAzt az asztali környezet beállításaiban lehet kiválasztani."));
}

void Tmainform::Homepagesettings1Click() {
  ShowInformation(
      this, QStringLiteral("A webcímeket a számítógépen beállított alapértelmezett böngésző nyitja "
                           "meg.\nA kezdőlapot a böngésző beállításaiban lehet megadni."));
}

void Tmainform::Internalmailing1Click() {
  // A new message to the e-mail addresses of the record shown, or an empty one.
  const TCimtekercs_form* book = ActivePhoneBook();
  const QStringList addresses = book ? book->EmailAddresses() : QStringList();
  if (addresses.isEmpty()) {
    OpenContact(this, QUrl(QStringLiteral("mailto:")), ContactKind::Mail, QString());
  } else {
    OpenContact(this, MailUrl(addresses), ContactKind::Mail, addresses.join(QStringLiteral(", ")));
  }
}

void Tmainform::Fastinternalbrowser1Click() {
  const TCimtekercs_form* book = ActivePhoneBook();
  const QString address = book ? book->WebAddress().trimmed() : QString();
  if (address.isEmpty()) {
    ShowInformation(this, QStringLiteral("Nincs megnyitható webcím: a WEB mezőbe írjon egy címet, "
                                         "vagy lapozzon egy webcímet tartalmazó adatlapra."));
    return;
  }
  OpenContact(this, WebUrl(address), ContactKind::Web, address);
}

void Tmainform::closeEvent(QCloseEvent* event) {
  if (!ClosePhoneBooks()) {
    event->ignore();
    return;
  }
  event->accept();
}

bool Tmainform::FelvitelKey(const QKeyEvent* key) const {
  return key->key() == Qt::Key_F && (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

bool Tmainform::event(QEvent* event) {
  // No menu hints in the status bar: its panels belong to the phone books.
  if (event->type() == QEvent::StatusTip) return true;
  return QMainWindow::event(event);
}

bool Tmainform::eventFilter(QObject* watched, QEvent* event) {
  // The commit button has no hint; a tool button would show its text instead.
  if (event->type() == QEvent::ToolTip && watched == tool_bar_->widgetForAction(felvitel))
    return true;
  // While the commit button shows, its access key Alt+F wins over the File menu's, wherever the
  // focus is inside this window (an edit would otherwise take the key as a letter); but only while
  // the active window has a record to commit: otherwise Alt+F opens the File menu.
  if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      felvitel->isVisible() && felvitel->isEnabled() && ActivePhoneBook() != nullptr &&
      ActivePhoneBook()->Book().BegunRecordAwaits()) {
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this && FelvitelKey(static_cast<QKeyEvent*>(event))) {
      event->accept();
      if (event->type() == QEvent::KeyPress) felvitel->trigger();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace cimtekercs
