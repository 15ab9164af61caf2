// "Összevonás": the records of one person side by side, a value picked per field, the lists joined.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "duplicates/recordmerge.h"

class QButtonGroup;
class QLabel;

namespace cimtekercs::duplicates {

class TOsszevonas : public QDialog {
  Q_OBJECT

 public:
  static inline const QString kFieldLabels[kMergedFields] = {
      QStringLiteral("Vezetéknév"), QStringLiteral("Keresztnév"), QStringLiteral("Egyéb előtétek"),
      QStringLiteral("Ország"),     QStringLiteral("Város"),      QStringLiteral("Irányítószám"),
      QStringLiteral("Utca / tér"), QStringLiteral("Házszám")};

  // `records` in merge order (the first one's values preferred), `numbers` their record numbers.
  TOsszevonas(const std::vector<TAdatlap>& records, const std::vector<std::size_t>& numbers,
              QWidget* parent = nullptr);

  // The record each field's value comes from, as the radio buttons say.
  TFieldChoices Choices() const;
  // The merged record as chosen.
  TMergedRecord Merged() const;

 private:
  std::vector<TAdatlap> records_;
  QButtonGroup* groups_[kMergedFields] = {};
};

}  // namespace cimtekercs::duplicates
