#include "shell/bookhandover.h"

#include <QFile>
#include <QFileInfo>

#include "handover/handoverlistener.h"
#include "shell/mainform.h"

namespace cimtekercs {

handover::TStartRole HandOverBooks(const QStringList& books) {
  std::vector<std::string> paths;
  for (const QString& book : books) {
    // The running program has a current folder of its own.
    paths.push_back(QFile::encodeName(QFileInfo(book).absoluteFilePath()).toStdString());
  }
  return handover::HandOverOrListen(handover::SocketPath(), paths);
}

void ListenForLaterStarts(int listening, Tmainform& mainform) {
  if (listening < 0) return;
  auto* listener = new handover::THandoverListener(listening, &mainform);
  QObject::connect(listener, &handover::THandoverListener::booksHandedOver, &mainform,
                   [&mainform](const QStringList& paths) {
                     if (mainform.isMinimized()) mainform.showNormal();
                     mainform.raise();
                     mainform.activateWindow();
                     mainform.OpenBookFiles(paths);
                   });
}

}  // namespace cimtekercs
