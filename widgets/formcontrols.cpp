/*
 * Builds labels and line edits at fixed positions, centres windows, and converts record text
 * between its stored bytes and QString through ansitext's UTF-8 conversion. MakeLabel picks buddy
 * text, underlined rich text or plain text depending on whether a buddy is given and whether the
 * caption holds an ampersand.
 */
#include "widgets/formcontrols.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "phonebook/ansitext.h"

namespace cimtekercs {
namespace {

// A caption with its access key underlined, for labels that move no focus.
QString UnderlinedCaption(const QString& caption) {
  QString html;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // An ampersand underlines the character after it and is itself dropped, so "&Név" becomes
    // "<u>N</u>év"; a trailing ampersand is kept as text.
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
      html +=
          QStringLiteral("<u>") + QString(caption[++i]).toHtmlEscaped() + QStringLiteral("</u>");
    } else {
      html += QString(caption[i]).toHtmlEscaped();
    }
  }
  return html;
}

}  // namespace

QString ShownText(std::string_view bytes) {
  return QString::fromUtf8(ansitext::ToUtf8(bytes));
}

std::string StoredText(const QString& text) {
  return ansitext::FromUtf8(text.toUtf8().toStdString());
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int x, int y,
                  QWidget* buddy, bool bold) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  // The property keeps the ampersand, which the underlined rich text no longer shows.
  label->setProperty("caption", caption);
  if (buddy) {
    label->setText(caption);
    label->setBuddy(buddy);
  } else if (caption.contains(QLatin1Char('&'))) {
    label->setTextFormat(Qt::RichText);
    label->setText(UnderlinedCaption(caption));
  } else {
    label->setText(caption);
  }
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  label->move(x, y);
  label->adjustSize();
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, int width) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(x, y, width, kEditHeight);
  return edit;
}

void CentreOnScreen(QWidget* window) {
  // A window not yet on a screen uses the primary one; with no screen at all it is left where it
  // is.
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

}  // namespace cimtekercs
