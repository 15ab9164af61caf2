/*
 * Imports a list of records into a phone book window, asking first what to do with contacts that
 * pair with the book's own records. ImportIntoForm plans the import as plain additions with
 * duplicates::PlanImport, asks AskImportDuplicates only when that plan pairs some, and plans again
 * for a skip or a merge. It then gathers the report lines and applies the plan through the window,
 * so merges and additions reach its undo stack as a single step.
 */
#include "bookimport/importintoform.h"

#include <QMessageBox>
#include <QPushButton>
#include <QUndoStack>

#include "duplicates/mergecommand.h"
#include "phonebook/ansitext.h"
#include "widgets/dialogs.h"

namespace cimtekercs::bookimport {

using duplicates::TImportDuplicates;
using duplicates::TImportPlan;
using duplicates::TMergeCommand;

// The three standard buttons only carry the answers: Yes means skip, Apply means merge and Ok
// means add. A scripted run takes its answer from TDialogs::Message instead of showing the box.
TImportDuplicates AskImportDuplicates(QWidget* parent, std::size_t paired) {
  const QString title = QStringLiteral("Kérdés");
  const QString text = QStringLiteral(
                           "%1 névjegy már szerepel a címtekercsben.\n"
                           "Kihagyja, összevonja a meglévő adatlappal, vagy mégis "
                           "felveszi őket?")
                           .arg(paired);
  const auto buttons = QMessageBox::Yes | QMessageBox::Apply | QMessageBox::Ok;
  QMessageBox::StandardButton answer = QMessageBox::Ok;
  if (TDialogs::Scripted()) {
    answer = TDialogs::Message(parent, QMessageBox::Information, title, text, buttons);
  } else {
    QMessageBox box(QMessageBox::Information, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Kihagyás"));
    box.button(QMessageBox::Apply)->setText(QStringLiteral("Ö&sszevonás"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("&Felvétel"));
    box.setDefaultButton(QMessageBox::Ok);
    // Escape and the default button both give Ok, so closing the box or pressing Enter adds the
    // paired records.
    box.setEscapeButton(QMessageBox::Ok);
    answer = static_cast<QMessageBox::StandardButton>(box.exec());
  }
  if (answer == QMessageBox::Yes) return TImportDuplicates::Skip;
  if (answer == QMessageBox::Apply) return TImportDuplicates::Merge;
  // Any other answer, such as a scripted reply outside the three buttons, also adds.
  return TImportDuplicates::Add;
}

QStringList ImportIntoForm(QWidget* parent, TCimtekercs_form& book, std::vector<TAdatlap> records,
                           const TCimtekercs_form::ImportedBookSaver& save,
                           const std::vector<ExtrasPtr>& given_extras) {
  // Only a vCard book keeps extras.
  const std::vector<ExtrasPtr> extras =
      book.Book().KeepsExtras() ? given_extras : std::vector<ExtrasPtr>{};
  // The first plan assumes Add because that is what happens when nothing pairs; its `paired` count
  // decides whether to ask at all.
  TImportDuplicates choice = TImportDuplicates::Add;
  TImportPlan plan = duplicates::PlanImport(book.Book(), records, choice, extras);
  if (plan.paired > 0) {
    choice = AskImportDuplicates(parent, plan.paired);
    // A new plan is needed only for skip or merge, since the plan for Add is already at hand.
    if (choice != TImportDuplicates::Add)
      plan = duplicates::PlanImport(book.Book(), records, choice, extras);
  }
  QStringList lines;
  if (plan.paired > 0) lines << QString::fromStdString(duplicates::PairedReport(plan, choice));
  for (const auto& left : plan.left_out) {
    // `left.record` counts from 0 and the report counts from 1, so the first imported record is
    // reported as "1. adatlap".
    lines << QStringLiteral("%1. adatlap: %2 kimaradt: \"%3\"")
                 .arg(left.record + 1)
                 .arg(QString::fromStdString(duplicates::ListLabel(left.item.list)))
                 .arg(QString::fromStdString(ansitext::ToUtf8(left.item.value)));
  }
  for (const auto& value : plan.set_aside) {
    lines << QString::fromStdString(duplicates::DescribeImportSetAside(value));
  }
  // Three cases follow: with no merges the records are simply added; with only merges a single
  // TMergeCommand is pushed; with both, a macro joins them.
  if (plan.merges.empty()) {
    book.AddImportedRecords(std::move(plan.to_add), save, plan.to_add_extras);
  } else if (plan.to_add.empty()) {
    book.PushChange(new TMergeCommand(book, std::move(plan.merges)));
  } else {
    // One step: the merges, then the records added, saved once as an import is.
    QUndoStack* stack = book.UndoStack();
    stack->beginMacro(QStringLiteral("Importálás"));
    stack->push(new TMergeCommand(book, std::move(plan.merges)));
    // The macro is closed before the exception is passed on, so the stack is never left inside an
    // open macro.
    try {
      book.AddImportedRecords(std::move(plan.to_add), save, plan.to_add_extras);
    } catch (...) {
      stack->endMacro();
      throw;
    }
    stack->endMacro();
    // When the import's save left the book unmodified, the clean mark is moved onto the new macro
    // so it does not count as an unsaved change.
    if (!book.Book().Modified()) stack->setClean();
  }
  return lines;
}

}  // namespace cimtekercs::bookimport
