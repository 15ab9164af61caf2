// The phone book window's menus, short-cuts and the enabled state of its commands; its Window
// menu's commands.
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QToolBar>
#include <QUndoStack>

#include "bookwindow/bookcommands.h"
#include "bookwindow/bookframe.h"
#include "bookwindow/cimtekercs_form.h"
#include "persondetails/detailspanel.h"
#include "widgets/errorreport.h"
#include "widgets/formcontrols.h"

namespace cimtekercs {

// Returns the new item so callers can chain a short-cut or property onto it. The object name set
// here is the key that CreateShortcuts, UpdateChangeState and UpdateListCommands later use to find
// the item with findChild. Each trigger runs the handler through RunCommand against the window.
QAction* TCimtekercs_form::AddItem(QMenu* menu, const char* name, const QString& caption,
                                   void (TCimtekercs_form::*handler)()) {
  auto* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  connect(action, &QAction::triggered, this,
          [this, handler] { RunCommand(window(), [this, handler] { (this->*handler)(); }); });
  return action;
}

// Looks the items up by name, so it must run after CreateMenus has made them. A name with no item
// behind it is skipped quietly.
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
  // The key from the event is compared with every Edit and View item's short-cut. A match makes
  // this a menu key, so the field does not keep it.
  const QKeySequence key(static_cast<const QKeyEvent*>(event)->keyCombination());
  const auto items = Edit1->actions() + View1->actions();
  return std::any_of(items.begin(), items.end(), [&](const QAction* item) {
    // An item without a short-cut has an empty sequence and must never match.
    return !item->shortcut().isEmpty() && item->shortcut() == key;
  });
}

// Each menu and separator gets an object name, so it can be found again by name.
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
  // Worked through: with the tick set, a click makes the toolkit clear it and emit
  // triggered(false). This line sets it back, and Toolbar1Click then clears it itself and hides
  // the toolbar.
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
  // Same pattern as the toolbar item: the toolkit's own flip is reversed before
  // TovabbiAdatok1Click runs.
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

  // Group 1 matches the groups that MergedMenus reports for the same three menus.
  for (QMenu* menu : {Edit1, View1, Window1}) menu->setProperty("groupIndex", 1);
}

// Needs Edit1 from CreateMenus and an existing undo_stack_, since it adds to the one and connects
// to the other.
void TCimtekercs_form::CreateChangeCommands() {
  // After the described items, behind a separator.
  Edit1->addSeparator()->setObjectName(QStringLiteral("N7"));
  // Both Return and the keypad's Enter store the shown change.
  AddItem(Edit1, "Modositas1", QStringLiteral("&Módosítás tárolása"),
          &TCimtekercs_form::ModositasClick)
      ->setShortcuts(
          {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  AddItem(Edit1, "Torles1", QStringLiteral("Adatlap &törlése"), &TCimtekercs_form::TorlesClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  AddItem(Edit1, "Listaelemtorles1", QStringLiteral("L&istaelem törlése"),
          &TCimtekercs_form::ListaelemTorlesClick)
      ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
  // Undo and redo go through VisszavonasClick and UjraClick, which weigh unstored typing before
  // the undo stack.
  AddItem(Edit1, "Visszavonas1", kUndoCaption, &TCimtekercs_form::VisszavonasClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  AddItem(Edit1, "Ujra1", kRedoCaption, &TCimtekercs_form::UjraClick)
      ->setShortcuts(
          {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  Edit1->addSeparator()->setObjectName(QStringLiteral("N8"));
  AddItem(Edit1, "Rendezes1", QStringLiteral("&Rendezés név szerint"),
          &TCimtekercs_form::RendezesClick);

  // Whatever changes a field may make or unmake a change of the shown record.
  for (QLineEdit* edit : {vnev, knev, enev, varos, irsz, utca, hazsz})
    connect(edit, &QLineEdit::textChanged, this, &TCimtekercs_form::UpdateChangeState);
  for (QComboBox* combo : {orszag, tel, email, web}) {
    connect(combo, &QComboBox::editTextChanged, this, &TCimtekercs_form::UpdateChangeState);
    // A combo's list rows count as part of the record too. An entry added or removed changes what
    // HasUnstoredChange compares, even when the edit text stays the same.
    connect(combo->model(), &QAbstractItemModel::rowsInserted, this,
            &TCimtekercs_form::UpdateChangeState);
    connect(combo->model(), &QAbstractItemModel::rowsRemoved, this,
            &TCimtekercs_form::UpdateChangeState);
  }
  connect(Panel4, &TDetailsPanel::changed, this, &TCimtekercs_form::UpdateChangeState);
  // Every undo, redo or push changes the texts and enabled state of the undo and redo items.
  connect(undo_stack_, &QUndoStack::indexChanged, this, &TCimtekercs_form::UpdateChangeState);
  // Back at the state the file holds: nothing is unsaved any more.
  connect(undo_stack_, &QUndoStack::cleanChanged, this, [this](bool clean) {
    // Only a return to clean clears the book's modified flag; leaving clean sets nothing here.
    if (clean) book_.SetModified(false);
  });
  // Sets the items' first enabled state and texts before any signal arrives.
  UpdateChangeState();
}

std::vector<GroupedMenu<QMenu*>> TCimtekercs_form::MergedMenus() const {
  return {{1, Edit1}, {1, View1}, {1, Window1}};
}

void TCimtekercs_form::UpdateChangeState() {
  const bool changed = HasUnstoredChange();
  // showed_change_ caches the last state, so the frame hears of it only when it flips. The hint is
  // shown on becoming changed, and is not cleared here when the change goes.
  if (changed != showed_change_) {
    showed_change_ = changed;
    if (changed) frame_.SetStatusPanel(1, kChangedHint);
    frame_.BookChangeShown(this);
  }
  auto* store = findChild<QAction*>(QStringLiteral("Modositas1"));
  auto* undo = findChild<QAction*>(QStringLiteral("Visszavonas1"));
  auto* redo = findChild<QAction*>(QStringLiteral("Ujra1"));
  // Before CreateChangeCommands has made these items, there is nothing to update. The list
  // commands are left alone too.
  if (!store || !undo || !redo) return;
  store->setEnabled(changed);
  undo->setEnabled(changed || undo_stack_->canUndo());
  // Unstored typing is the newest undoable step, as VisszavonasClick discards it first. The item
  // then reads with "Gépelés" instead of the stack's text.
  const QString undo_name = changed ? QStringLiteral("Gépelés") : undo_stack_->undoText();
  undo->setText(undo_name.isEmpty() ? kUndoCaption
                                    : kUndoCaption + QStringLiteral(": ") + undo_name);
  // Redo stays off while typing is unstored, matching UjraClick's refusal in that case.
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
  // The begun record is not counted. For example, 3 records with one awaiting commit gives 2
  // committed, so sorting is enabled; 2 records with one awaiting gives 1, so it is not.
  const std::size_t committed = records - (book_.BegunRecordAwaits() ? 1 : 0);
  if (auto* item = findChild<QAction*>(QStringLiteral("Torles1")))
    item->setEnabled(current && *current < records);
  if (auto* item = findChild<QAction*>(QStringLiteral("Listaelemtorles1")))
    item->setEnabled(ShownItemOf(last_contact_ ? last_contact_ : tel) >= 0);
  if (auto* item = findChild<QAction*>(QStringLiteral("Rendezes1")))
    item->setEnabled(committed >= 2);
}

void TCimtekercs_form::Toolbar1Click() {
  // This window's own tick decides; the frame's item and the other windows keep theirs.
  auto* item = findChild<QAction*>(QStringLiteral("Toolbar1"));
  // The handler flips the tick itself, because the menu's triggered handler has already put back
  // the toolkit's flip. The toolbar then follows the new tick.
  item->setChecked(!item->isChecked());
  frame_.ToolBar()->setVisible(item->isChecked());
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

}  // namespace cimtekercs
