// The phone book window's fields: the shown person put into them and read back out of them.
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bookwindow/bookcommands.h"
#include "bookwindow/bookframe.h"
#include "bookwindow/cimtekercs_form.h"
#include "persondetails/detailspanel.h"
#include "persondetails/personentry.h"
#include "widgets/accessiblenames.h"
#include "widgets/blockprogress.h"
#include "widgets/contactlinks.h"
#include "widgets/dialogs.h"
#include "widgets/errorreport.h"
#include "widgets/formcontrols.h"

namespace cimtekercs {

namespace {

std::vector<std::string> Items(const QComboBox* combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo->count(); ++i) items.push_back(StoredText(combo->itemText(i)));
  return items;
}

// The slots the display rule shows, each with its text from `texts` (whole where kept so).
template <std::size_t N, std::size_t Slots>
void ShowSlots(QComboBox* combo, const std::array<ShortString<N>, Slots>& list,
               const TFieldTexts& texts, std::uint8_t first) {
  combo->clear();
  const std::size_t shown = ReadSlotList(list).size();
  for (std::size_t i = 0; i < shown; ++i) combo->addItem(QString::fromStdString(texts[first + i]));
  combo->setEditText(combo->count() > 0 ? combo->itemText(0) : QString());
}

}  // namespace

void TCimtekercs_form::SetPanelsVisible(bool visible) {
  // Hidden panels hand the focus to this window's frame at once, rather than pass it on through
  // the fields that are about to hide as well (a contact box taking it would show its hint) or
  // leave the frame without one: after a dialog the toolkit gives the focus back to the frame's
  // focus widget, or to the first that takes it, which may be another phone book's field.
  if (!visible) {
    if (QWidget* focused = focusWidget(); focused && isAncestorOf(focused)) {
      QWidget* frame_window = parentWidget() ? parentWidget() : this;
      if (window()->focusWidget() == focused && frame_window->focusPolicy() != Qt::NoFocus) {
        frame_window->setFocus(Qt::OtherFocusReason);
      } else {
        focused->clearFocus();
      }
    }
  }
  panels_visible_ = visible;
  Panel1->setVisible(visible);
  Panel2->setVisible(visible);
  ShowPage();
}

void TCimtekercs_form::ShowPage() {
  // The details stand in the input panels' place while ticked.
  const bool details = panels_visible_ && details_shown_;
  Panel1->setVisible(panels_visible_ && !details_shown_);
  Panel2->setVisible(panels_visible_ && !details_shown_);
  Panel3->setVisible(panels_visible_ && !details_shown_);
  Panel4->setVisible(details);
}

void TCimtekercs_form::ShowRecord(const TAdatlap& record) {
  ShowPerson(record, nullptr);
}

void TCimtekercs_form::ShowPerson(const TAdatlap& record, const TExtras* extras) {
  // The edits take whole values before they are given any.
  UpdateBookKind();
  shown_index_.reset();
  const TFieldTexts texts = FieldTextsOf(record, extras);
  const auto text = [&texts](std::uint8_t field) { return QString::fromStdString(texts[field]); };
  vnev->setText(text(kFieldVnev));
  knev->setText(text(kFieldKnev));
  enev->setText(text(kFieldEnev));
  // An empty country leaves the box showing the last one.
  if (!record.orszag.Empty()) orszag->setEditText(text(4));
  varos->setText(text(5));
  irsz->setText(text(6));
  utca->setText(text(kFieldUtca));
  hazsz->setText(text(kFieldHazsz));
  ShowSlots(tel, record.tel, texts, kFieldTel);
  ShowSlots(email, record.email, texts, kFieldEmail);
  ShowSlots(web, record.web, texts, kFieldWeb);
  Panel4->SetBookGroups(BookGroups());
  const QString name = (text(kFieldVnev) + QLatin1Char(' ') + text(kFieldKnev)).trimmed();
  Panel4->ShowDetails(name, DetailsOf(extras), KeptPropertyCount(extras));
}

TFieldTexts TCimtekercs_form::FieldTextsNow() const {
  TFieldTexts texts;
  const std::pair<std::uint8_t, const QString> singles[] = {
      {kFieldVnev, vnev->text()}, {kFieldKnev, knev->text()},  {kFieldEnev, enev->text()},
      {4, orszag->currentText()}, {5, varos->text()},          {6, irsz->text()},
      {kFieldUtca, utca->text()}, {kFieldHazsz, hazsz->text()}};
  for (const auto& [field, text] : singles) texts[field] = text.toStdString();
  // Only the list items count, as many as the record has slots for.
  const std::tuple<const QComboBox*, std::uint8_t, std::size_t> lists[] = {
      {tel, kFieldTel, kTelSlots}, {email, kFieldEmail, kEmailSlots}, {web, kFieldWeb, kWebSlots}};
  for (const auto& [combo, first, capacity] : lists) {
    for (std::size_t i = 0; i < capacity && static_cast<int>(i) < combo->count(); ++i) {
      texts[first + i] = combo->itemText(static_cast<int>(i)).toStdString();
    }
  }
  return texts;
}

void TCimtekercs_form::FieldsToRecord(TAdatlap& record) const {
  record = TAdatlap::Zeroed();
  record.vnev.Store(StoredText(vnev->text()));
  record.knev.Store(StoredText(knev->text()));
  record.enev.Store(StoredText(enev->text()));
  record.orszag.Store(StoredText(orszag->currentText()));
  record.varos.Store(StoredText(varos->text()));
  record.irsz.Store(StoredText(irsz->text()));
  record.utca.Store(StoredText(utca->text()));
  record.hazsz.Store(StoredText(hazsz->text()));
  StoreSlotList(record.tel, Items(tel));
  StoreSlotList(record.email, Items(email));
  StoreSlotList(record.web, Items(web));
}

void TCimtekercs_form::ShowCurrentRecord() {
  // A change the user chose to keep on screen (Cancel when leaving) is not thrown away here.
  if (HasUnstoredChange()) return;
  const TAdatlap* current = book_.Current();
  if (!current) return;
  const bool typed = begun_typed_ && book_.IsBegunRecord(*book_.CurrentIndex());
  ShowPerson(typed ? *begun_typed_ : *current, book_.Extras(*book_.CurrentIndex()));
  shown_index_ = book_.CurrentIndex();
  shown_fields_ = FieldsNow();
  shown_texts_ = FieldTextsNow();
  shown_details_ = Panel4->Details();
  UpdateChangeState();
}

TAdatlap TCimtekercs_form::FieldsNow() const {
  TAdatlap record;
  FieldsToRecord(record);
  return record;
}

bool TCimtekercs_form::TypedRecord(TAdatlap& typed) const {
  FieldsToRecord(typed);
  TAdatlap without_country = typed;
  std::memset(&without_country.orszag, 0, sizeof without_country.orszag);
  const TAdatlap empty = TAdatlap::Zeroed();
  return std::memcmp(&without_country, &empty, offsetof(TAdatlap, prev)) != 0 ||
         (book_.KeepsExtras() && Panel4->Details() != TPersonDetails{});
}

}  // namespace cimtekercs
