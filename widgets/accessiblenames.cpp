#include "widgets/accessiblenames.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace cimtekercs {
namespace {

// The toolkit names an editable combo box by the text it shows on this platform, so a screen
// reader would read out a telephone number where it should say "Telefon". A box that was given a
// name of its own keeps that name; its text stays its value.
class TNamedComboBox : public QAccessibleWidget {
 public:
  explicit TNamedComboBox(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Combo()->currentText();
    return QAccessibleWidget::text(t);
  }
  // The edit part has the keyboard, as the toolkit's own combo box says.
  QAccessibleInterface* focusChild() const override {
    if (QLineEdit* edit = Combo()->lineEdit()) return QAccessible::queryAccessibleInterface(edit);
    return QAccessibleWidget::focusChild();
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = Combo()->isEditable();
    state.expandable = true;
    return state;
  }

 private:
  QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* NamedComboFactory(const QString& class_name, QObject* object) {
  auto* combo = qobject_cast<QComboBox*>(object);
  if (class_name != QLatin1String("QComboBox") || combo == nullptr || !combo->isEditable() ||
      combo->accessibleName().isEmpty()) {
    return nullptr;
  }
  return new TNamedComboBox(combo);
}

QString WithoutAccessKey(QString caption) {
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(QLatin1Char('&'));
  caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return caption;
}

}  // namespace

void NameByLabel(QWidget* control, const QLabel* label) {
  static const bool installed = [] {
    QAccessible::installFactory(NamedComboFactory);
    return true;
  }();
  (void)installed;
  const QVariant caption = label->property("caption");
  const QString name = WithoutAccessKey(caption.isValid() ? caption.toString() : label->text());
  control->setAccessibleName(name);
  if (!control->toolTip().isEmpty() && control->toolTip() != name) {
    control->setAccessibleDescription(control->toolTip());
  }
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) {
    combo->lineEdit()->setAccessibleName(name);
    if (!combo->lineEdit()->toolTip().isEmpty()) {
      combo->lineEdit()->setAccessibleDescription(combo->lineEdit()->toolTip());
    }
    // Filling the box may have made the toolkit's own interface for it already: it goes, and the
    // next question makes the named one.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(combo);
    if (made && dynamic_cast<TNamedComboBox*>(made) == nullptr) {
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
  }
}

}  // namespace cimtekercs
