// Enter on a list's current row does what a double click on it does.
#pragma once

#include <functional>

class QAbstractItemView;
class QModelIndex;

namespace cimtekercs {

// Enter or Return (the keypad's too, without other modifiers) on `view` with a current row runs
// `act` on it, and goes no further: a dialog's default button does not take it as well.
void ActOnEnter(QAbstractItemView* view, std::function<void(const QModelIndex&)> act);

}  // namespace cimtekercs
