#include "handover/handoverlistener.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>

#include "handover/handover.h"

namespace cimtekercs::handover {

THandoverListener::THandoverListener(int listening, QObject* parent)
    : QObject(parent), listening_(listening) {
  accept_notifier_ = new QSocketNotifier(listening_, QSocketNotifier::Read, this);
  connect(accept_notifier_, &QSocketNotifier::activated, this, &THandoverListener::Accept);
}

THandoverListener::~THandoverListener() {
  for (auto& [fd, connection] : connections_) {
    connection.notifier.reset();
    ::close(fd);
  }
  delete accept_notifier_;
  ::close(listening_);
}

void THandoverListener::Accept() {
  while (true) {
    const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;  // none waiting (or an error the next start meets again)
    // A start writes its message at once and closes: it is read as it comes, never waited for.
    auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, [this, fd] { Read(fd); });
    connections_[fd].notifier = std::move(notifier);
  }
}

void THandoverListener::Read(int fd) {
  const auto found = connections_.find(fd);
  if (found == connections_.end()) return;
  if (!ReadHandedBooks(fd, found->second.message)) return;
  QStringList paths;
  for (const std::string& path : DecodeBooks(found->second.message)) {
    paths.append(QFile::decodeName(QByteArray::fromStdString(path)));
  }
  found->second.notifier->setEnabled(false);
  // The notifier goes later: this runs inside its own signal.
  found->second.notifier.release()->deleteLater();
  connections_.erase(found);
  ::close(fd);
  emit booksHandedOver(paths);
}

}  // namespace cimtekercs::handover
