/*
 * Builds the merge dialog as a grid: column 0 holds the row labels, then one column per source
 * record and a last column for the merged result. Single fields and, in a vCard book, picked
 * extras are radio-button groups whose ids are source indexes, so Choices and ExtrasChoices read
 * the checked id straight back as a source. Lists, notes, groups and other properties are joined
 * and only shown. Toggling an extras pick reruns the whole merge through Merged to refresh the
 * set-aside label.
 */
#include "duplicates/mergedialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

#include "duplicates/importpairs.h"
#include "duplicates/keptapart.h"
#include "phonebook/ansitext.h"
#include "phonebook/personvalues.h"

namespace cimtekercs::duplicates {
namespace {

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// A value as a button's text: an '&' in it is no access key.
QString ButtonText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

// Plain text, so markup in a value is shown as written; wrapped and top-aligned so a multi-line
// list fits its cell. The object name lets each cell be found by name.
QLabel* ListLabel(QWidget* parent, const QString& text, const QString& name) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(true);
  return label;
}

QLabel* RowLabel(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text + QLatin1Char(':'), parent);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// One joined list as the dialog shows it: its label, the first of its slot fields, how many slots
// there are, and the vCard property its lines carry.
struct TListRow {
  const char* label;
  std::uint8_t first_field;
  std::size_t slot_count;
  std::string_view property;
};
const TListRow kListRows[] = {{"Telefon", kFieldTel, kTelSlots, "TEL"},
                              {"eMail", kFieldEmail, kEmailSlots, "EMAIL"},
                              {"WEB", kFieldWeb, kWebSlots, "URL"}};

// A list's items as the book holds them: the slots' whole texts, then those beyond the slots.
QString Items(const TAdatlap& record, const TExtras* extras, const TListRow& row) {
  // Empty slots are skipped. Only lines with feeds == kNoField are added afterwards, since a line
  // that feeds a slot already shows through that slot's text.
  QStringList items;
  for (std::size_t slot = 0; slot < row.slot_count; ++slot) {
    const auto field = static_cast<std::uint8_t>(row.first_field + slot);
    if (!RecordFieldBytes(record, field).empty()) items << Utf8(FieldTextOf(record, extras, field));
  }
  if (extras != nullptr) {
    for (const auto& p : extras->properties) {
      if (p.feeds == kNoField && p.Is(row.property)) items << Utf8(UnescapedValue(p.value));
    }
  }
  return items.join(QLatin1Char('\n'));
}

// The properties a merge neither picks nor joins as a list: kept from every card.
bool IsOther(const TExtraProperty& p) {
  static constexpr std::string_view kShownElsewhere[] = {
      "VERSION",    "UID",  "REV", "PRODID", "N",   "FN",
      "CATEGORIES", "NOTE", "TEL", "EMAIL",  "URL", kNotSameProperty};
  // A line feeding a record field is shown in that field's row, so it is never an other.
  if (p.feeds != kNoField) return false;
  if (std::any_of(std::begin(kShownElsewhere), std::end(kShownElsewhere),
                  [&](std::string_view name) { return p.Is(name); })) {
    return false;
  }
  // Picked extras have radio rows of their own, so they are left out here too.
  return std::none_of(kPickedExtraNames.begin(), kPickedExtraNames.end(),
                      [&](std::string_view name) { return p.Is(name); });
}

QString Others(const TExtras* extras) {
  QStringList lines;
  if (extras == nullptr) return {};
  for (const auto& p : extras->properties) {
    if (!IsOther(p)) continue;
    // Whitespace, line breaks included, is collapsed, and a value over 40 characters is cut to 40
    // plus an ellipsis, so each property stays on one line.
    QString value = Utf8(UnescapedValue(p.value)).simplified();
    if (value.size() > 40) value = value.left(40) + QStringLiteral("…");
    lines << Utf8(std::string(p.name)) + QStringLiteral(": ") + value;
  }
  return lines.join(QLatin1Char('\n'));
}

// A picture from a PHOTO line: base64 in the line (vCard 3.0 "ENCODING=b", 4.0 "data:").
QPixmap Photo(const TExtras* extras) {
  if (extras == nullptr) return {};
  for (const auto& p : extras->properties) {
    // Only the first unslotted PHOTO line is tried; if it does not decode, the result is an empty
    // pixmap and later lines are not tried.
    if (p.feeds != kNoField || !p.Is("PHOTO")) continue;
    QByteArray value(p.value.data(), static_cast<qsizetype>(p.value.size()));
    // For a data URI the base64 follows the first comma; without a comma, indexOf gives -1 and
    // mid(0) keeps the whole value.
    if (value.startsWith("data:")) value = value.mid(value.indexOf(',') + 1);
    QImage image;
    if (image.loadFromData(QByteArray::fromBase64(value))) {
      // Scaled to fit 48 by 48 with its shape kept, the icon size the photo buttons use.
      return QPixmap::fromImage(image.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return {};
  }
  return {};
}

// Counts only lines that feed no field, as the picked-extra and note rows do.
bool HasExtra(const TExtras* extras, std::string_view name) {
  return extras != nullptr && std::any_of(extras->properties.begin(), extras->properties.end(),
                                          [&](const TExtraProperty& p) {
                                            return p.feeds == kNoField && p.Is(name);
                                          });
}

}  // namespace

// numbers needs an entry for every source, since both the headers and the set-aside lines index it
// by source.
TOsszevonas::TOsszevonas(const std::vector<TMergeSource>& sources,
                         const std::vector<std::size_t>& numbers, bool keeps_extras,
                         QWidget* parent)
    : QDialog(parent), sources_(sources), keeps_extras_(keeps_extras), numbers_(numbers) {
  setObjectName(QStringLiteral("Osszevonas"));
  setWindowTitle(QStringLiteral("Összevonás"));
  auto* inner = new QWidget;
  auto* grid = new QGridLayout(inner);
  // Column 0 holds the labels and columns 1 to n the sources, so with two sources the merged
  // column is 3.
  const int result_column = static_cast<int>(sources.size()) + 1;
  for (std::size_t r = 0; r < sources.size(); ++r) {
    auto* header = new QLabel(QStringLiteral("<b>%1. adatlap</b>").arg(numbers[r]), inner);
    grid->addWidget(header, 0, static_cast<int>(r) + 1);
  }
  grid->addWidget(new QLabel(QStringLiteral("<b>Összevonva</b>"), inner), 0, result_column);

  const TFieldChoices preferred = PreferredFieldChoices(sources);
  int row = 1;
  for (std::size_t field = 0; field < kMergedFields; ++field, ++row) {
    grid->addWidget(RowLabel(inner, kFieldLabels[field]), row, 0);
    // The group belongs to the dialog. Each button's id is its source index r, which Choices reads
    // back.
    groups_[field] = new QButtonGroup(this);
    for (std::size_t r = 0; r < sources.size(); ++r) {
      // A vCard book's whole text, not the cut its record holds.
      const QString value = Utf8(keeps_extras ? MergedFieldWholeText(sources[r], field)
                                              : ansitext::ToUtf8(MergedFieldText(sources[r].record, field)));
      // An empty value shows a placeholder, so its button is still there to pick.
      auto* button =
          new QRadioButton(value.isEmpty() ? QStringLiteral("(üres)") : ButtonText(value), inner);
      button->setObjectName(QStringLiteral("field%1_%2").arg(field).arg(r));
      groups_[field]->addButton(button, static_cast<int>(r));
      // Only the preferred source's button is checked, and an exclusive group keeps one checked
      // per field.
      button->setChecked(preferred[field] == r);
      grid->addWidget(button, row, static_cast<int>(r) + 1);
    }
  }
  // The lists are joined, not picked: each record's items, then what the merged record holds.
  const TMergedPerson joined =
      MergePeople(sources, preferred, PreferredExtrasChoices(sources), keeps_extras);
  // row is passed by reference, so the list rows and then the extras rows follow on from the field
  // rows. Their merged column comes from this one merge with the preferred picks.
  AddListRows(grid, inner, row, joined);
  if (keeps_extras) AddExtrasRows(grid, inner, row, joined);

  auto* scroll = new QScrollArea(this);
  scroll->setWidget(inner);
  scroll->setWidgetResizable(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll);
  // What has no room is named before anything changes.
  QStringList left;
  // Lists each value the merge reports as left out, under its list's name; the label stays hidden
  // when there are none.
  for (const TLeftOut& item : joined.left_out) {
    left << Utf8(duplicates::ListLabel(item.list)) + QStringLiteral(": ") +
                Utf8(ansitext::ToUtf8(item.value));
  }
  auto* left_out = ListLabel(this,
                             QStringLiteral("Nem fér el, kimarad:\n") + left.join(QLatin1Char('\n')),
                             QStringLiteral("LeftOut"));
  left_out->setVisible(!left.isEmpty());
  layout->addWidget(left_out);
  // Made empty before ShowSetAside, which fills it.
  set_aside_ = ListLabel(this, {}, QStringLiteral("SetAside"));
  layout->addWidget(set_aside_);
  ShowSetAside();
  // Only the extras groups are connected, because the set-aside values depend on extras picks
  // alone. Groups for extras no source holds stay null and are skipped.
  for (QButtonGroup* group : extras_) {
    if (group != nullptr)
      connect(group, &QButtonGroup::idToggled, this, &TOsszevonas::ShowSetAside);
  }
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("Ö&sszevonás"), QDialogButtonBox::AcceptRole)
      ->setObjectName(QStringLiteral("MergeOk"));
  buttons->addButton(QStringLiteral("Mégse"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Gives 250 pixels per column plus 200, capped at 1200: two sources give 200 + 250 × 3 = 950. A
  // vCard book gets more height for its extra rows.
  resize(qMin(1200, 200 + 250 * static_cast<int>(sources.size() + 1)), keeps_extras ? 680 : 520);
}

// Adds the telephone, e-mail and web rows, each source's items beside the merged record's, and
// moves row on by three.
void TOsszevonas::AddListRows(QGridLayout* grid, QWidget* inner, int& row,
                              const TMergedPerson& joined) {
  const int result_column = static_cast<int>(sources_.size()) + 1;
  for (int list = 0; list < 3; ++list, ++row) {
    const TListRow& kind = kListRows[list];
    grid->addWidget(RowLabel(inner, QString::fromLatin1(kind.label)), row, 0, Qt::AlignTop);
    for (std::size_t r = 0; r < sources_.size(); ++r) {
      const QString items = Items(sources_[r].record, sources_[r].extras.get(), kind);
      grid->addWidget(ListLabel(inner, items, QStringLiteral("list%1_%2").arg(list).arg(r)), row,
                      static_cast<int>(r) + 1);
    }
    grid->addWidget(ListLabel(inner, Items(joined.texts, joined.extras.get(), kind),
                              QStringLiteral("joined%1").arg(list)),
                    row, result_column);
  }
}

// Adds a radio row for each picked extra that some source holds, then the joined notes, the groups
// and the other properties. row ends past the last row added.
void TOsszevonas::AddExtrasRows(QGridLayout* grid, QWidget* inner, int& row,
                                const TMergedPerson& joined) {
  const int result_column = static_cast<int>(sources_.size()) + 1;
  // The buttons start from the same preferred picks the merge used, so the first display matches
  // joined.
  const TExtrasChoices preferred = PreferredExtrasChoices(sources_);
  for (std::size_t k = 0; k < kPickedExtras; ++k) {
    const std::string_view name = kPickedExtraNames[k];
    // An extra that no source holds gets no row and leaves extras_[k] null; ExtrasChoices then
    // keeps the preferred pick for it.
    if (std::none_of(sources_.begin(), sources_.end(),
                     [&](const TMergeSource& s) { return HasExtra(s.extras.get(), name); })) {
      continue;
    }
    grid->addWidget(RowLabel(inner, Utf8(kPickedExtraLabels[k])), row, 0, Qt::AlignTop);
    extras_[k] = new QButtonGroup(this);
    for (std::size_t r = 0; r < sources_.size(); ++r) {
      const TExtras* extras = sources_[r].extras.get();
      // An organisation reads as the details part shows it, with its units.
      QString text = Utf8(name == "ORG" ? OrgText(extras) : PropertyText(extras, name));
      auto* button = new QRadioButton(inner);
      // A photo a source holds shows as an icon with no text, or as a placeholder word when its
      // bytes give no image.
      if (name == "PHOTO" && HasExtra(extras, name)) {
        const QPixmap photo = Photo(extras);
        text = photo.isNull() ? QStringLiteral("(fénykép)") : QString();
        button->setIcon(photo);
        button->setIconSize(QSize(48, 48));
      }
      // A source without the extra shows the empty placeholder, whatever the text helpers
      // returned.
      if (!HasExtra(extras, name)) text = QStringLiteral("(üres)");
      // Text over 60 characters is cut, with an ellipsis; the tooltip keeps the whole text.
      button->setText(ButtonText(text.size() > 60 ? text.left(60) + QStringLiteral("…") : text));
      button->setToolTip(text);
      button->setObjectName(QStringLiteral("extra%1_%2").arg(k).arg(r));
      extras_[k]->addButton(button, static_cast<int>(r));
      button->setChecked(preferred[k] == r);
      grid->addWidget(button, row, static_cast<int>(r) + 1, Qt::AlignTop);
    }
    ++row;
  }
  // The notes are joined, as the lists are.
  if (std::any_of(sources_.begin(), sources_.end(),
                  [](const TMergeSource& s) { return HasExtra(s.extras.get(), "NOTE"); })) {
    // The notes row appears only when some source has an unslotted NOTE line. Each note is shown
    // whole, beside the merged card's joined note.
    grid->addWidget(RowLabel(inner, QStringLiteral("Megjegyzés")), row, 0, Qt::AlignTop);
    for (std::size_t r = 0; r < sources_.size(); ++r) {
      grid->addWidget(ListLabel(inner, Utf8(PropertyText(sources_[r].extras.get(), "NOTE")),
                                QStringLiteral("notes_%1").arg(r)),
                      row, static_cast<int>(r) + 1);
    }
    grid->addWidget(ListLabel(inner, Utf8(PropertyText(joined.extras.get(), "NOTE")),
                              QStringLiteral("joinedNote")),
                    row, result_column);
    ++row;
  }
  // Joins a card's groups with commas, for the groups row, which is always added.
  const auto groups = [](const TExtras* extras) {
    QStringList names;
    for (const auto& group : GroupsOf(extras)) names << Utf8(group);
    return names.join(QStringLiteral(", "));
  };
  grid->addWidget(RowLabel(inner, QStringLiteral("Csoportok")), row, 0, Qt::AlignTop);
  for (std::size_t r = 0; r < sources_.size(); ++r) {
    grid->addWidget(ListLabel(inner, groups(sources_[r].extras.get()),
                              QStringLiteral("groups_%1").arg(r)),
                    row, static_cast<int>(r) + 1);
  }
  grid->addWidget(ListLabel(inner, groups(joined.extras.get()), QStringLiteral("joinedGroups")),
                  row, result_column);
  ++row;
  grid->addWidget(RowLabel(inner, QStringLiteral("Egyéb adatok")), row, 0, Qt::AlignTop);
  for (std::size_t r = 0; r < sources_.size(); ++r) {
    grid->addWidget(ListLabel(inner, Others(sources_[r].extras.get()),
                              QStringLiteral("others_%1").arg(r)),
                    row, static_cast<int>(r) + 1);
  }
  grid->addWidget(ListLabel(inner, Others(joined.extras.get()), QStringLiteral("joinedOthers")),
                  row, result_column);
  ++row;
}

// Reruns the whole merge with the current picks and lists each single value it leaves out, by
// record number. A book without extras lists none, and the label hides when the list is empty.
void TOsszevonas::ShowSetAside() {
  QStringList lines;
  if (keeps_extras_) {
    for (const TSetAside& value : Merged().set_aside) {
      lines << QStringLiteral("%1. adatlap: %2")
                   .arg(numbers_[value.source])
                   .arg(Utf8(DescribeSetAside(value)));
    }
  }
  set_aside_->setText(QStringLiteral("Nem kerül át az összevont adatlapra:\n") +
                      lines.join(QLatin1Char('\n')));
  set_aside_->setVisible(!lines.isEmpty());
}

// A group with nothing checked gives -1, which falls back to the first source.
TFieldChoices TOsszevonas::Choices() const {
  TFieldChoices choices{};
  for (std::size_t field = 0; field < kMergedFields; ++field) {
    const int id = groups_[field]->checkedId();
    choices[field] = id < 0 ? 0 : static_cast<std::size_t>(id);
  }
  return choices;
}

// Starts from the preferred picks, so extras without a row, whose group is null, still get a
// source.
TExtrasChoices TOsszevonas::ExtrasChoices() const {
  TExtrasChoices choices = PreferredExtrasChoices(sources_);
  for (std::size_t k = 0; k < kPickedExtras; ++k) {
    if (extras_[k] != nullptr && extras_[k]->checkedId() >= 0) {
      choices[k] = static_cast<std::size_t>(extras_[k]->checkedId());
    }
  }
  return choices;
}

// Built anew on each call from the buttons as they stand.
TMergedPerson TOsszevonas::Merged() const {
  return MergePeople(sources_, Choices(), ExtrasChoices(), keeps_extras_);
}

}  // namespace cimtekercs::duplicates
