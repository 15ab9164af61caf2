#include "duplicates/mergedialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

#include "duplicates/importpairs.h"
#include "phonebook/ansitext.h"

namespace cimtekercs::duplicates {
namespace {

QString Shown(std::string_view bytes) { return QString::fromStdString(ansitext::ToUtf8(bytes)); }

template <std::size_t N, std::size_t Slots>
QString Items(const std::array<ShortString<N>, Slots>& list) {
  QStringList items;
  for (const auto& slot : list) {
    if (!slot.Empty()) items << Shown(slot.View());
  }
  return items.join(QLatin1Char('\n'));
}

QLabel* ListLabel(QWidget* parent, const QString& text, const QString& name) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

TOsszevonas::TOsszevonas(const std::vector<TAdatlap>& records,
                         const std::vector<std::size_t>& numbers, QWidget* parent)
    : QDialog(parent), records_(records) {
  setObjectName(QStringLiteral("Osszevonas"));
  setWindowTitle(QStringLiteral("Összevonás"));
  auto* inner = new QWidget;
  auto* grid = new QGridLayout(inner);
  const int result_column = static_cast<int>(records.size()) + 1;
  for (std::size_t r = 0; r < records.size(); ++r) {
    auto* header = new QLabel(QStringLiteral("<b>%1. adatlap</b>").arg(numbers[r]), inner);
    grid->addWidget(header, 0, static_cast<int>(r) + 1);
  }
  grid->addWidget(new QLabel(QStringLiteral("<b>Összevonva</b>"), inner), 0, result_column);

  const TFieldChoices preferred = PreferredChoices(records);
  for (std::size_t field = 0; field < kMergedFields; ++field) {
    const int row = static_cast<int>(field) + 1;
    grid->addWidget(new QLabel(kFieldLabels[field] + QLatin1Char(':'), inner), row, 0);
    groups_[field] = new QButtonGroup(this);
    for (std::size_t r = 0; r < records.size(); ++r) {
      const QString value = Shown(MergedFieldText(records[r], field));
      auto* button = new QRadioButton(value.isEmpty() ? QStringLiteral("(üres)") : value, inner);
      button->setObjectName(QStringLiteral("field%1_%2").arg(field).arg(r));
      groups_[field]->addButton(button, static_cast<int>(r));
      button->setChecked(preferred[field] == r);
      grid->addWidget(button, row, static_cast<int>(r) + 1);
    }
  }
  // The lists are joined, not picked: each record's items, then what the merged record holds.
  const TMergedRecord merged = MergeRecords(records, preferred);
  const QString list_names[] = {QStringLiteral("Telefon"), QStringLiteral("eMail"),
                                QStringLiteral("WEB")};
  for (int list = 0; list < 3; ++list) {
    const int row = static_cast<int>(kMergedFields) + 1 + list;
    grid->addWidget(new QLabel(list_names[list] + QLatin1Char(':'), inner), row, 0, Qt::AlignTop);
    const auto items = [&](const TAdatlap& r) {
      return list == 0 ? Items(r.tel) : list == 1 ? Items(r.email) : Items(r.web);
    };
    for (std::size_t r = 0; r < records.size(); ++r) {
      grid->addWidget(ListLabel(inner, items(records[r]), QStringLiteral("list%1_%2").arg(list).arg(r)),
                      row, static_cast<int>(r) + 1);
    }
    grid->addWidget(ListLabel(inner, items(merged.texts), QStringLiteral("joined%1").arg(list)), row,
                    result_column);
  }

  auto* scroll = new QScrollArea(this);
  scroll->setWidget(inner);
  scroll->setWidgetResizable(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll);
  // What has no room is named before anything changes.
  QStringList left;
  for (const TLeftOut& item : merged.left_out) {
    left << QString::fromStdString(duplicates::ListLabel(item.list)) + QStringLiteral(": ") +
                Shown(item.value);
  }
  auto* left_out = ListLabel(this,
                             QStringLiteral("Nem fér el, kimarad:\n") + left.join(QLatin1Char('\n')),
                             QStringLiteral("LeftOut"));
  left_out->setVisible(!left.isEmpty());
  layout->addWidget(left_out);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("Ö&sszevonás"), QDialogButtonBox::AcceptRole)
      ->setObjectName(QStringLiteral("MergeOk"));
  buttons->addButton(QStringLiteral("Mégse"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(qMin(900, 160 + 180 * static_cast<int>(records.size() + 1)), 520);
}

TFieldChoices TOsszevonas::Choices() const {
  TFieldChoices choices{};
  for (std::size_t field = 0; field < kMergedFields; ++field) {
    const int id = groups_[field]->checkedId();
    choices[field] = id < 0 ? 0 : static_cast<std::size_t>(id);
  }
  return choices;
}

TMergedRecord TOsszevonas::Merged() const { return MergeRecords(records_, Choices()); }

}  // namespace cimtekercs::duplicates
