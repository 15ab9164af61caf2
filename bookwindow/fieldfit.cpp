#include "bookwindow/fieldfit.h"

#include <QComboBox>
#include <QLineEdit>
#include <type_traits>

#include "phonebook/adatlap.h"

namespace cimtekercs {
namespace {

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

}  // namespace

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

}  // namespace cimtekercs
