#include "widgets/toolkittexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace cimtekercs {

QTranslator* InstallHungarianToolkitTexts(QCoreApplication& app) {
  // The program speaks Hungarian everywhere, so the toolkit's texts follow it, not the desktop.
  auto* texts = new QTranslator(&app);
  if (!texts->load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"),
                   QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete texts;
    return nullptr;
  }
  QCoreApplication::installTranslator(texts);
  return texts;
}

}  // namespace cimtekercs
