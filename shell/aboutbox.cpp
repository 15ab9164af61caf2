#include "shell/aboutbox.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

#include "widgets/formcontrols.h"
#include "widgets/programfont.h"
#include "widgets/toolicons.h"
#include "shell/version.h"

namespace cimtekercs {

TAboutBox1::TAboutBox1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("AboutBox1"));
  setWindowTitle(QStringLiteral("About"));
  setFont(ProgramFont());
  setFixedSize(kClientWidth, kClientHeight);
  setModal(false);

  // A lowered bevel outside, a raised one inside.
  auto* outer = new QFrame(this);
  outer->setObjectName(QStringLiteral("Panel1"));
  outer->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  outer->setGeometry(8, 8, 281, 161);
  auto* panel = new QFrame(outer);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(1, 1, 279, 159);

  auto* picture = new QLabel(panel);
  picture->setObjectName(QStringLiteral("ProgramIcon"));
  picture->setPixmap(QPixmap(QStringLiteral(":/aboutpicture.png")));
  picture->setScaledContents(true);
  picture->setGeometry(7, 7, 97, 89);

  QLabel* product = MakeLabel(panel, "ProductName", QStringLiteral("Címtekercs"), 119, 15);
  QFont bold = product->font();
  bold.setBold(true);
  bold.setPixelSize(16);
  product->setFont(bold);
  product->adjustSize();
  MakeLabel(panel, "Version", QStringLiteral("Version"), 119, 45);
  // The rights and terms are the licence's: GPL version 3 or later, without warranty.
  MakeLabel(panel, "Copyright", QStringLiteral("© A Címtekercs szerzői. Licenc: GNU GPL 3+"), 7,
            105);
  QLabel* comments =
      MakeLabel(panel, "Comments",
                QStringLiteral("Szabad szoftver, mindenféle garancia nélkül. A licenc szövege: "
                               "gnu.org/licenses/gpl-3.0"),
                7, 125);
  QFont italic = comments->font();
  italic.setItalic(true);
  comments->setFont(italic);
  comments->setWordWrap(true);
  comments->setGeometry(7, 125, 265, 30);
  comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* ok = new QPushButton(ToolIcon(ToolPicture::Check), QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("BitBtn1"));
  ok->setGeometry((kClientWidth - 75) / 2, 178, 75, 25);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TAboutBox1::BitBtn1Click);

  // FormCreate.
  findChild<QLabel*>(QStringLiteral("Version"))
      ->setText(QStringLiteral("Version ") + QString::fromLatin1(VersionText));
  findChild<QLabel*>(QStringLiteral("Version"))->adjustSize();
}

void TAboutBox1::BitBtn1Click() {
  close();
}

void TAboutBox1::showEvent(QShowEvent* event) {
  // Every time it comes up from hidden it stands in the middle of the screen, wherever the user had
  // moved it; brought up while visible it stays where it is.
  if (!event->spontaneous()) CentreOnScreen(this);
  QDialog::showEvent(event);
}

}  // namespace cimtekercs
