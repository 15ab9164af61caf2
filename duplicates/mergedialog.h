// "Összevonás": the records of one person side by side, a value picked per field (and, in a vCard
// book, per single extra), the lists, notes and groups joined, as personmerge.h's rule says; the
// others' single values the merge does not take are named.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "duplicates/personmerge.h"
#include "duplicates/recordmerge.h"

class QButtonGroup;
class QGridLayout;
class QLabel;

namespace cimtekercs::duplicates {

class TOsszevonas : public QDialog {
  Q_OBJECT

 public:
  static inline const QString kFieldLabels[kMergedFields] = {
      QStringLiteral("Vezetéknév"), QStringLiteral("Keresztnév"), QStringLiteral("Egyéb előtétek"),
      QStringLiteral("Ország"),     QStringLiteral("Város"),      QStringLiteral("Irányítószám"),
      QStringLiteral("Utca / tér"), QStringLiteral("Házszám")};

  // `sources` in merge order (the first one's values preferred), `numbers` their record numbers;
  // `keeps_extras` for a vCard book, whose extras are shown and merged too.
  TOsszevonas(const std::vector<TMergeSource>& sources, const std::vector<std::size_t>& numbers,
              bool keeps_extras, QWidget* parent = nullptr);

  // The record each field's (and extra's) value comes from, as the radio buttons say.
  TFieldChoices Choices() const;
  TExtrasChoices ExtrasChoices() const;
  // The merged record as chosen.
  TMergedPerson Merged() const;

 private:
  void AddListRows(QGridLayout* grid, QWidget* inner, int& row, const TMergedPerson& joined);
  void AddExtrasRows(QGridLayout* grid, QWidget* inner, int& row, const TMergedPerson& joined);
  // Names the others' single values that the merge as chosen does not take.
  void ShowSetAside();

  std::vector<TMergeSource> sources_;
  bool keeps_extras_;
  QButtonGroup* groups_[kMergedFields] = {};
  QButtonGroup* extras_[kPickedExtras] = {};
  QLabel* set_aside_ = nullptr;
  std::vector<std::size_t> numbers_;
};

}  // namespace cimtekercs::duplicates
