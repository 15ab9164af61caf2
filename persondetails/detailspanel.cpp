/*
 * Shows and edits one person's extra details in a frame whose controls are placed at fixed pixel
 * positions. ShowDetails fills the controls with showing_ set, so the text changes it causes never
 * reach the changed signal; Details reads the controls back, taking groups, photo and photo link
 * from the panel's own copies. Group and photo edits change those copies, redraw through
 * ShowGroups and ShowPhoto and then report the change. SetKeepsDetails enables or disables the
 * direct children but two, and the event filter turns plain Enter into adding a group or moving to
 * the next field.
 */
#include "persondetails/detailspanel.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <variant>

#include "persondetails/photofile.h"
#include "widgets/accessiblenames.h"
#include "widgets/dialogs.h"
#include "widgets/formcontrols.h"

namespace cimtekercs {
namespace {

// The photo box is square, 82 pixels a side; the photo buttons are as wide, and the image is drawn
// 4 pixels smaller.
constexpr int kPhotoSide = 82;

// The details hold UTF-8 strings; these convert them to and from Qt text.
QString Shown(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string Taken(const QString& text) { return text.toStdString(); }

// Each button as high as an edit line, kEditHeight.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int x, int y,
                        int width) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, y, width, kEditHeight);
  return button;
}

// Either Enter key without Ctrl, Alt or Meta; Shift is not checked, so Shift+Enter counts too.
bool IsPlainEnter(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

TDetailsPanel::TDetailsPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Panel4"));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  resize(kWidth, kHeight);

  MakeLabel(this, "mainextra", QStringLiteral("További adatok:"), 8, 8, nullptr, true);
  name_ = new QLabel(this);
  name_->setObjectName(QStringLiteral("szemely"));
  name_->setGeometry(104, 8, 210, 15);
  cir_line_ = new QLabel(kCirLine, this);
  cir_line_->setObjectName(QStringLiteral("vcardhint"));
  cir_line_->setGeometry(16, 258, 300, 15);

  szervezet = MakeEdit(this, "szervezet", 85, 29, 225);
  szervezet->setToolTip(QStringLiteral(
      "A szervezet és részlege perjellel elválasztva, például: Cég Kft. / Informatika"));
  beosztas = MakeEdit(this, "beosztas", 85, 53, 225);
  becenev = MakeEdit(this, "becenev", 85, 77, 80);
  szuletesnap = MakeEdit(this, "szuletesnap", 236, 77, 74);
  szuletesnap->setPlaceholderText(QStringLiteral("éééé-hh-nn"));
  szuletesnap->setToolTip(QString::fromUtf8(kBirthdayForms));
  csoportok = new QComboBox(this);
  csoportok->setObjectName(QStringLiteral("csoportok"));
  csoportok->setEditable(true);
  // A typed group is not added to the choices; AddGroup gives it to the person instead.
  csoportok->setInsertPolicy(QComboBox::NoInsert);
  csoportok->setGeometry(85, 101, 120, kEditHeight);
  csoportok->setToolTip(
      QStringLiteral("Válasszon a címtekercs csoportjai közül vagy írjon újat, és nyomjon enter-t"));
  csoport_hozzaad = MakeButton(this, "csoportHozzaad", QStringLiteral("Hozzá&ad"), 210, 101, 48);
  csoport_levesz = MakeButton(this, "csoportLevesz", QStringLiteral("&Levesz"), 262, 101, 48);
  csoportlinkek = new QLabel(this);
  csoportlinkek->setObjectName(QStringLiteral("csoportlinkek"));
  csoportlinkek->setGeometry(85, 125, 225, 17);
  csoportlinkek->setTextFormat(Qt::RichText);
  csoportlinkek->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                         Qt::LinksAccessibleByKeyboard);
  csoportlinkek->setToolTip(QStringLiteral("A csoport tagjainak keresése"));

  fenykep = new QLabel(this);
  fenykep->setObjectName(QStringLiteral("fenykep"));
  fenykep->setGeometry(320, 8, kPhotoSide, kPhotoSide);
  fenykep->setFrameStyle(QFrame::Box | QFrame::Sunken);
  fenykep->setAlignment(Qt::AlignCenter);
  fenykepcim = new QPlainTextEdit(this);
  fenykepcim->setObjectName(QStringLiteral("fenykepcim"));
  // The link box lies exactly over the photo; ShowPhoto shows one of the two.
  fenykepcim->setGeometry(fenykep->geometry());
  fenykepcim->setReadOnly(true);
  fenykepcim->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  fenykepcim->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  fenykepcim->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  fenykepcim->setTabChangesFocus(true);
  fenykepcim->setFrameStyle(QFrame::Box | QFrame::Sunken);
  fenykepcim->document()->setDocumentMargin(2);
  // The box is as narrow as the photo: its width goes to the words, the wheel and keys scroll.
  fenykepcim->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fenykepcim->hide();
  fenykep_valaszt = MakeButton(this, "fenykepValaszt", QStringLiteral("Ké&p..."), 320, 94, kPhotoSide);
  fenykep_torol =
      MakeButton(this, "fenykepTorol", QStringLiteral("Kép tö&rlése"), 320, 118, kPhotoSide);

  megjegyzes = new QPlainTextEdit(this);
  megjegyzes->setObjectName(QStringLiteral("megjegyzes"));
  megjegyzes->setGeometry(85, 152, 317, 96);
  megjegyzes->setTabChangesFocus(true);

  megorzott = new QLabel(this);
  megorzott->setObjectName(QStringLiteral("megorzott"));
  // Same place as cir_line_; SetKeepsDetails shows only one of them.
  megorzott->setGeometry(16, 258, 300, 15);
  vissza = MakeButton(this, "vissza", QStringLiteral("◂ Adatlap"), 320, 254, kPhotoSide);
  vissza->setToolTip(QStringLiteral("Vissza a név, a cím és az elérhetőségek mezőihez (Ctrl+D)"));
  vissza->setAccessibleDescription(vissza->toolTip());
  // The arrow is for the eye: a screen reader reads the words alone.
  vissza->setAccessibleName(QStringLiteral("Adatlap"));
  megorzott->setForegroundRole(QPalette::PlaceholderText);

  const std::pair<QWidget*, QLabel*> labelled[] = {
      {szervezet, MakeLabel(this, "l_szervezet", QStringLiteral("S&zervezet:"), 16, 32, szervezet)},
      {beosztas, MakeLabel(this, "l_beosztas", QStringLiteral("&Beosztás:"), 16, 56, beosztas)},
      {becenev, MakeLabel(this, "l_becenev", QStringLiteral("Be&cenév:"), 16, 80, becenev)},
      {szuletesnap,
       MakeLabel(this, "l_szuletesnap", QStringLiteral("Sz&ületésnap:"), 172, 80, szuletesnap)},
      {csoportok, MakeLabel(this, "l_csoportok", QStringLiteral("Cs&oportok:"), 16, 104, csoportok)},
      {megjegyzes,
       MakeLabel(this, "l_megjegyzes", QStringLiteral("&Megjegyzés:"), 16, 155, megjegyzes)}};
  for (const auto& [control, label] : labelled) NameByLabel(control, label);
  // The links carry the groups' names; the screen reader hears what they are for.
  csoportlinkek->setAccessibleName(QString::fromUtf8(kGroupLinksName));
  csoportlinkek->setAccessibleDescription(csoportlinkek->toolTip());
  // Focus and key events of the links reach eventFilter, which renames them.
  csoportlinkek->installEventFilter(this);
  fenykep->setAccessibleName(QStringLiteral("Fénykép"));
  fenykepcim->setAccessibleName(QStringLiteral("Fénykép hivatkozása"));

  setTabOrder(szervezet, beosztas);
  setTabOrder(beosztas, becenev);
  setTabOrder(becenev, szuletesnap);
  setTabOrder(szuletesnap, csoportok);
  setTabOrder(csoportok, csoport_hozzaad);
  setTabOrder(csoport_hozzaad, csoport_levesz);
  setTabOrder(csoport_levesz, csoportlinkek);
  setTabOrder(csoportlinkek, megjegyzes);
  setTabOrder(megjegyzes, fenykepcim);
  setTabOrder(fenykepcim, fenykep_valaszt);
  setTabOrder(fenykep_valaszt, fenykep_torol);
  setTabOrder(fenykep_torol, vissza);

  // The line edits filter Enter and report changes; the combo box's edit only filters Enter, since
  // a typed group is no change until it is added.
  for (QLineEdit* edit : {szervezet, beosztas, becenev, szuletesnap}) {
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, &TDetailsPanel::Changed);
  }
  csoportok->lineEdit()->installEventFilter(this);
  connect(megjegyzes, &QPlainTextEdit::textChanged, this, &TDetailsPanel::Changed);
  connect(szuletesnap, &QLineEdit::textChanged, this, [this](const QString& text) {
    // A text that is no date shows in red until it is one.
    QPalette palette = szuletesnap->palette();
    // The default palette's text color while the text passes IsBirthdayText, red otherwise.
    palette.setColor(QPalette::Text, IsBirthdayText(Taken(text))
                                         ? QPalette().color(QPalette::Text)
                                         : QColor(Qt::red));
    szuletesnap->setPalette(palette);
  });
  connect(csoport_hozzaad, &QPushButton::clicked, this, &TDetailsPanel::AddGroup);
  connect(csoport_levesz, &QPushButton::clicked, this, &TDetailsPanel::RemoveGroup);
  // Each link's target is the group's index in groups_, as ShowGroups writes it: link "2" names
  // groups_[2]. A target that is no number or lies out of range is ignored.
  connect(csoportlinkek, &QLabel::linkActivated, this, [this](const QString& link) {
    bool number = false;
    const int at = link.toInt(&number);
    if (number && at >= 0 && static_cast<std::size_t>(at) < groups_.size()) {
      emit groupLinkActivated(Shown(groups_[static_cast<std::size_t>(at)]));
    }
  });
  connect(fenykep_valaszt, &QPushButton::clicked, this, &TDetailsPanel::ChoosePhoto);
  connect(fenykep_torol, &QPushButton::clicked, this, &TDetailsPanel::RemovePhoto);
  connect(vissza, &QPushButton::clicked, this, &TDetailsPanel::backRequested);
  // Starts empty, with no name, under the showing_ guard, so nothing is reported.
  ShowDetails({}, {}, 0);
}

void TDetailsPanel::ShowDetails(const QString& name, const TPersonDetails& details,
                                std::size_t kept) {
  // While set, Changed swallows every textChanged the fills below cause.
  showing_ = true;
  // A long name is cut with an ellipsis at the label's width, 210 pixels.
  name_->setText(name_->fontMetrics().elidedText(name, Qt::ElideRight, name_->width()));
  szervezet->setText(Shown(details.org));
  beosztas->setText(Shown(details.title));
  becenev->setText(Shown(details.nickname));
  szuletesnap->setText(Shown(details.birthday));
  megjegyzes->setPlainText(Shown(details.note));
  // The group typed for the person shown before is cleared.
  csoportok->setEditText(QString());
  groups_ = details.groups;
  photo_ = details.photo;
  photo_link_ = details.photo_link;
  ShowGroups();
  ShowPhoto();
  // No other properties: the line is empty.
  megorzott->setText(kept == 0 ? QString()
                               : QStringLiteral("további %1 tulajdonság megőrizve").arg(kept));
  showing_ = false;
}

// The birthday is trimmed, the other texts are taken as typed.
TPersonDetails TDetailsPanel::Details() const {
  TPersonDetails details;
  details.note = Taken(megjegyzes->toPlainText());
  details.birthday = Taken(szuletesnap->text().trimmed());
  details.org = Taken(szervezet->text());
  details.title = Taken(beosztas->text());
  details.nickname = Taken(becenev->text());
  details.groups = groups_;
  details.photo = photo_;
  details.photo_link = photo_link_;
  return details;
}

void TDetailsPanel::SetBookGroups(const QStringList& groups) {
  // An equal list leaves the box untouched; otherwise the choices are replaced and the text being
  // typed is put back, since clear empties it.
  if (groups == book_groups_) return;
  book_groups_ = groups;
  const QString typed = csoportok->currentText();
  csoportok->clear();
  csoportok->addItems(groups);
  csoportok->setEditText(typed);
}

void TDetailsPanel::SetKeepsDetails(bool keeps) {
  // Direct children only; cir_line_ and vissza stay enabled, so the way back works in either kind
  // of book.
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child != cir_line_ && child != vissza && child->parentWidget() == this) {
      child->setEnabled(keeps);
    }
  }
  keeps_ = keeps;
  cir_line_->setVisible(!keeps);
  megorzott->setVisible(keeps);
  // Both redraws read keeps_, so it is set before them: it decides whether the remove buttons are
  // enabled.
  ShowGroups();
  ShowPhoto();
}

void TDetailsPanel::FocusFirst() {
  (keeps_ ? static_cast<QWidget*>(szervezet) : vissza)->setFocus(Qt::TabFocusReason);
}

void TDetailsPanel::Changed() {
  // Changes made by ShowDetails are not the user's.
  if (!showing_) emit changed();
}

void TDetailsPanel::AddGroup() {
  const std::string group = Taken(csoportok->currentText().trimmed());
  // Empty after trimming: nothing happens. A group the person already has is not added twice, but
  // the box is cleared either way.
  if (group.empty()) return;
  if (std::find(groups_.begin(), groups_.end(), group) == groups_.end()) {
    groups_.push_back(group);
    ShowGroups();
    Changed();
  }
  csoportok->setEditText(QString());
}

void TDetailsPanel::RemoveGroup() {
  const std::string group = Taken(csoportok->currentText().trimmed());
  // With no group named, the last one goes.
  auto at = group.empty() ? (groups_.empty() ? groups_.end() : std::prev(groups_.end()))
                          : std::find(groups_.begin(), groups_.end(), group);
  // A typed group the person lacks, or none typed and none held: nothing changes and the box keeps
  // its text.
  if (at == groups_.end()) return;
  groups_.erase(at);
  csoportok->setEditText(QString());
  ShowGroups();
  Changed();
}

void TDetailsPanel::ShowGroups() {
  QStringList links;
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    // Link i targets groups_[i]; names are HTML-escaped so a group named "<b>" shows as written.
    // Links are joined by ", ".
    links << QStringLiteral("<a href=\"%1\">%2</a>").arg(i).arg(Shown(groups_[i]).toHtmlEscaped());
  }
  csoportlinkek->setText(links.join(QStringLiteral(", ")));
  // Removing needs a book that keeps details and at least one group.
  csoport_levesz->setEnabled(keeps_ && !groups_.empty());
}

void TDetailsPanel::ShowPhoto() {
  // A link is shown as the address it is, never fetched: the program reaches out on its own to
  // no address a card names.
  const bool link = !photo_ && !photo_link_.empty();
  fenykepcim->setVisible(link);
  fenykep->setVisible(!link);
  fenykepcim->setPlainText(link ? kPhotoLinkLine + QLatin1Char('\n') + Shown(photo_link_)
                                : QString());
  fenykepcim->setToolTip(link ? Shown(photo_link_) : QString());
  QImage image = photo_ ? PhotoImage(*photo_) : QImage();
  // A photo PhotoImage turns into no image shows a text, as does no photo at all, each its own.
  if (image.isNull()) {
    fenykep->setPixmap({});
    fenykep->setText(photo_ ? QStringLiteral("(kép)") : QStringLiteral("nincs kép"));
  } else {
    // Scaled into 78 by 78 inside the box's frame, keeping the proportions: a 400×300 photo
    // becomes 78×58.
    const int side = kPhotoSide - 4;
    fenykep->setPixmap(QPixmap::fromImage(
        image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  // Deleting needs a book that keeps details and a photo or a link to delete.
  fenykep_torol->setEnabled(keeps_ && (photo_.has_value() || link));
}

void TDetailsPanel::ChoosePhoto() {
  const auto choice = TDialogs::AskFile(
      window(), false, QStringLiteral("Fénykép"),
      {QStringLiteral("Képek (*.jpg *.jpeg *.png *.gif *.bmp *.webp)"),
       QStringLiteral("Minden fájl (*)")},
      QString());
  // Cancelled: nothing changes.
  if (!choice) return;
  auto read = ReadPhotoFile(choice->name);
  // The result is either an error text, shown in a message box and nothing more, or the photo.
  if (const auto* message = std::get_if<QString>(&read)) {
    TDialogs::Message(window(), QMessageBox::Critical, QStringLiteral("Hiba"), *message,
                      QMessageBox::Ok);
    return;
  }
  photo_ = std::get<TPersonPhoto>(std::move(read));
  // A chosen photo replaces any link.
  photo_link_.clear();
  ShowPhoto();
  Changed();
}

void TDetailsPanel::RemovePhoto() {
  // Nothing to remove: no change is reported.
  if (!photo_ && photo_link_.empty()) return;
  photo_.reset();
  photo_link_.clear();
  ShowPhoto();
  Changed();
}

void TDetailsPanel::NameFocusedGroupLink() {
  // The link the keyboard is on is the label's selected text: the group's name.
  const QString group = csoportlinkek->hasFocus() ? csoportlinkek->selectedText() : QString();
  csoportlinkek->setAccessibleName(group.isEmpty() ? QString::fromUtf8(kGroupLinksName) : group);
}

bool TDetailsPanel::eventFilter(QObject* watched, QEvent* event) {
  // The keyboard moves from link to link inside the label: each is named by its group, once the
  // label has moved to it.
  if (watched == csoportlinkek &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut ||
       event->type() == QEvent::KeyPress)) {
    // Deferred to the event loop: the label moves to the next link only as it handles the key, so
    // naming it now would name the previous link. The event still goes on to the label.
    QTimer::singleShot(0, this, &TDetailsPanel::NameFocusedGroupLink);
    return QFrame::eventFilter(watched, event);
  }
  // Plain Enter in the combo box's edit adds the typed group; in the other watched edits it moves
  // on to the next field, like Tab. Either way the key is consumed.
  if (IsPlainEnter(event)) {
    if (watched == csoportok->lineEdit()) {
      AddGroup();
    } else {
      focusNextChild();
    }
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace cimtekercs
