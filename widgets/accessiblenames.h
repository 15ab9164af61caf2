// Names for screen readers: a control is named after the label in front of it.
#pragma once

class QLabel;
class QWidget;

namespace cimtekercs {

// Names `control` by the caption of `label` (its access-key ampersand left out), for a label that
// is not the control's buddy, and describes it by its tool tip when that says more. An editable
// combo box is then named by the label too, not by the text it shows.
void NameByLabel(QWidget* control, const QLabel* label);

}  // namespace cimtekercs
