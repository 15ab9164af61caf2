/*
 * Installs an event filter on an item view that turns a plain Enter or Return press into a call of
 * the given action on the current index, swallowing the key.
 */
#include "widgets/enteractivates.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace cimtekercs {

namespace {

class TEnterFilter : public QObject {
 public:
  // Parented to the view, so the filter is deleted with it and ActOnEnter keeps no pointer to it.
  TEnterFilter(QAbstractItemView* view, std::function<void(const QModelIndex&)> act)
      : QObject(view), view_(view), act_(std::move(act)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != view_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, which is masked out; Shift or Ctrl with Enter passes on
    // untouched.
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const QModelIndex current = view_->currentIndex();
    // While a cell is edited, its editor has the keys, not the view.
    if (!current.isValid()) return false;
    act_(current);
    return true;
  }

 private:
  QAbstractItemView* view_;
  std::function<void(const QModelIndex&)> act_;
};

}  // namespace

void ActOnEnter(QAbstractItemView* view, std::function<void(const QModelIndex&)> act) {
  view->installEventFilter(new TEnterFilter(view, std::move(act)));
}

}  // namespace cimtekercs
