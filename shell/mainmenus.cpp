// The main window's menus, tool bar and status bar: the commands made once, merged with the active
// book's menus, and their enabled state.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "birthdays/birthdaywindow.h"
#include "bookimport/importintoform.h"
#include "bookwindow/cimtekercs_form.h"
#include "duplicates/duplicatescommands.h"
#include "interchange/contactsdialogs.h"
#include "search/finddialog.h"
#include "shell/mainform.h"
#include "versions/versionsdialog.h"
#include "widgets/contactlinks.h"
#include "widgets/dialogs.h"
#include "widgets/errorreport.h"
#include "widgets/menumerge.h"
#include "widgets/programfont.h"
#include "widgets/singleinstance.h"
#include "widgets/toolicons.h"

namespace cimtekercs {

namespace {

// Widths in pixels of the three status bar panels, by panel index; CreateStatusBar may widen panel
// 0 past its 50.
constexpr int kPanelWidths[3] = {50, 400, 50};
// Least width of the commit button; CreateToolBar widens it when either caption needs more room in
// the program's font.
constexpr int kCommitWidth = 56;
// The commit button's captions: a begun record, a changed shown record.
const QString kFelvetelCaption = QStringLiteral("&Felvétel");
// Caption used by UpdateFelvitel when no record is begun but the active book's shown record has an
// unstored change.
const QString kModositasCaption = QStringLiteral("Módosítás");

// Adds an 8-pixel spacer to the tool bar. The spacer takes the bar as its parent, so the bar owns
// it.
void Gap(QToolBar* bar) {
  auto* gap = new QWidget(bar);
  gap->setFixedWidth(8);
  bar->addWidget(gap);
}

}  // namespace

// Each action is parented to the window and named, so findChild can fetch it by that name later.
// It calls the given member handler on every trigger.
QAction* Tmainform::MakeAction(const char* name, const QString& text,
                               void (Tmainform::*handler)()) {
  auto* action = new QAction(text, this);
  action->setObjectName(QString::fromLatin1(name));
  connect(action, &QAction::triggered, this, handler);
  return action;
}

// CreateMenus, CreateShortcuts and CreateToolBar read the pointers set here, so this must run
// before any of them.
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
  // Example: clicking an unchecked Autosave makes the toolkit check it and emit triggered(true).
  // The lambda sets it back to false, so Autosave1Click starts from the state the user saw.
  connect(Autosave1, &QAction::triggered, this, [this](bool checked) {
    Autosave1->setChecked(!checked);
    Autosave1Click();
  });
  Toolbar2 = new QAction(QStringLiteral("Toolbar"), this);
  Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
  Toolbar2->setCheckable(true);
  // Starts checked because the tool bar is shown once it is created.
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

  // Its enabled state is also RepeatFind's, through the connection made in CreateShortcuts.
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
  // The commit command stays hidden until UpdateFelvitel shows it. Its icon text is the caption,
  // since its tool button shows text only.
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
  // Fetched back by name. This works only because MakeAction gave the action that object name and
  // this window as parent.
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

  // These group numbers must match the ones RebuildMenuBar passes to MergeMenus. Internet and Help
  // share group 9.
  File1->setProperty("groupIndex", 0);
  View2->setProperty("groupIndex", 1);
  Internet1->setProperty("groupIndex", 9);
  Help1->setProperty("groupIndex", 9);
}

void Tmainform::CreateShortcuts() {
  // Keys a desktop user expects, where the described menus leave them free. Ctrl+W needs nothing
  // here: the phone book windows' own frames close on it, through their close handling.
  SaveAs1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  // Help2 exists only once CreateMenus has run. Otherwise the lookup fails and F1 stays unbound.
  if (auto* help = findChild<QAction*>(QStringLiteral("Help2"))) {
    help->setShortcut(Qt::Key_F1);
    // Help answers from the find dialog and the results window too.
    help->setShortcutContext(Qt::ApplicationShortcut);
  }
  // Without a menu item it belongs to the window itself, so it works with the tool bar hidden.
  RepeatFind =
      MakeAction("RepeatFind", QStringLiteral("Keresés ismét"), &Tmainform::RepeatFindClick);
  RepeatFind->setShortcut(Qt::Key_F3);
  // Adding the action to the window itself makes F3 work without any menu or tool bar item holding
  // it.
  addAction(RepeatFind);
  // It needs a phone book, as Find does.
  RepeatFind->setEnabled(FindButton->isEnabled());
  // Copied once and then followed, so RepeatFind is enabled exactly when FindButton is, including
  // the changes UpdateCommands makes.
  connect(FindButton, &QAction::enabledChanged, RepeatFind, &QAction::setEnabled);
}

void Tmainform::CreateToolBar() {
  tool_bar_ = new QToolBar(this);
  tool_bar_->setObjectName(QStringLiteral("ToolBar1"));
  tool_bar_->setMovable(false);
  tool_bar_->setFloatable(false);
  tool_bar_->setIconSize(QSize(16, 16));
  addToolBar(Qt::TopToolBarArea, tool_bar_);

  // widgetForAction returns the button the tool bar made for the action. Each one is renamed and
  // fixed at 25 by 22 pixels.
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
  // The cast relies on the tool bar making a QToolButton for an action that has no widget of its
  // own.
  auto* commit = static_cast<QToolButton*>(tool_bar_->widgetForAction(felvitel));
  commit->setObjectName(QStringLiteral("felvitelButton"));
  commit->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Either caption whole in the program's font: 56 pixels where that is room enough.
  commit->setFont(ProgramFont());
  int width = kCommitWidth;
  // Example: if "Módosítás" needs 62 pixels and "&Felvétel" 54, the width becomes 62. If both fit
  // within 56, it stays 56.
  for (const QString& caption : {kFelvetelCaption, kModositasCaption}) {
    commit->setText(caption);
    width = std::max(width, commit->sizeHint().width());
  }
  // The loop left the last caption tried on the button, so the action's current caption is put
  // back.
  commit->setText(felvitel->iconText());
  commit->setFixedSize(width, 22);
}

void Tmainform::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  bar->setSizeGripEnabled(false);
  bar->setFont(ProgramFont());
  // Each label is stored in status_panels_ under its index. SetStatus, SetStatusPanel and
  // StatusPanelText all rely on those three slots.
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    panel->setFixedWidth(kPanelWidths[i]);
    if (i == 0) {
      // Count and position whole, up to seven digits each (a book of a million records).
      const int text = panel->fontMetrics().horizontalAdvance(QStringLiteral("9999999:9999999"));
      const QMargins frame = panel->contentsMargins();
      // Text width plus the label's left and right content margins plus 8 pixels of slack. It
      // never drops below the 50 given in kPanelWidths.
      panel->setFixedWidth(std::max(kPanelWidths[0], text + frame.left() + frame.right() + 8));
    }
    bar->addWidget(panel);
    status_panels_[i] = panel;
  }
}

// Requires CreateStatusBar to have filled all three panels.
void Tmainform::SetStatus(const QString& panel0, const QString& panel1, const QString& panel2) {
  status_panels_[0]->setText(panel0);
  status_panels_[1]->setText(panel1);
  status_panels_[2]->setText(panel2);
}

void Tmainform::SetStatusPanel(int panel, const QString& text) {
  // An index outside 0 to 2 is ignored.
  if (panel >= 0 && panel < 3) status_panels_[panel]->setText(text);
}

QString Tmainform::StatusPanelText(int panel) const {
  // An index outside 0 to 2 gives an empty string.
  return panel >= 0 && panel < 3 ? status_panels_[panel]->text() : QString();
}

// The flag records whether a begun record is waiting. UpdateFelvitel then combines it with the
// active book's state.
void Tmainform::ShowFelvitel(bool show) {
  felvitel_shown_ = show;
  UpdateFelvitel();
}

void Tmainform::UpdateFelvitel() {
  // Without a begun record to commit, the commit button stores a change of the shown record.
  const TCimtekercs_form* active = ActivePhoneBook();
  // Cases: a begun record gives "&Felvétel", shown. No begun record but an unstored change gives
  // "Módosítás", shown. Neither, or no active book, gives "&Felvétel", hidden.
  const bool store = !felvitel_shown_ && active && active->HasUnstoredChange();
  const QString caption = store ? kModositasCaption : kFelvetelCaption;
  felvitel->setText(caption);
  felvitel->setIconText(caption);
  felvitel->setVisible(felvitel_shown_ || store);
}

void Tmainform::UpdateCommands(int delta) {
  // delta counts a book about to be added or removed before PhoneBooks() reflects it. Example:
  // closing the last book gives 1 + (-1) = 0, so every listed command is disabled.
  const bool any = PhoneBooks().size() + delta != 0;
  for (QAction* command : {Save1, SaveAs1, Autosave1, Print1, FindButton, elejeButton, VegeButton,
                           elozoButton, KovButton, UjElemButton}) {
    command->setEnabled(any);
  }
  // With no book left, Autosave's check mark is cleared as well as disabled.
  if (!any) Autosave1->setChecked(false);
}

void Tmainform::RebuildMenuBar() {
  const std::vector<GroupedMenu<QMenu*>> frame = {
      {0, File1}, {1, View2}, {9, Internet1}, {9, Help1}};
  const TCimtekercs_form* book = ActivePhoneBook();
  // With no active book only the window's own four menus are merged.
  const auto menus =
      MergeMenus(frame, book ? book->MergedMenus() : std::vector<GroupedMenu<QMenu*>>{});
  QList<QAction*> wanted;
  for (QMenu* menu : menus) wanted.append(menu->menuAction());
  // When the bar already holds exactly these menus in this order, it is left untouched rather than
  // cleared and refilled.
  if (menuBar()->actions() == wanted) return;
  menuBar()->clear();
  for (QMenu* menu : menus) menuBar()->addMenu(menu);
}

void Tmainform::Toolbar2Click() {
  // The trigger lambda undid the toolkit's flip, so this handler flips the check itself. The tool
  // bar's visibility then follows the check mark.
  Toolbar2->setChecked(!Toolbar2->isChecked());
  tool_bar_->setVisible(Toolbar2->isChecked());
}

}  // namespace cimtekercs
