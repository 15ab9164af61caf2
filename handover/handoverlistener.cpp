#include "handover/handoverlistener.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>

#include "handover/booklending.h"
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
  Connection& connection = found->second;
  const bool closed = ReadHandedBooks(fd, connection.message);
  if (connection.lending) {
    if (closed) {
      Drop(fd);
      emit loanEnded(fd);
    }
    return;
  }
  if (const auto lend = LendRequestPath(connection.message)) {
    connection.lending = true;
    connection.message.clear();
    if (closed) {
      // The borrower went before its answer: nothing to lend.
      Drop(fd);
      return;
    }
    emit lendRequested(fd, QFile::decodeName(QByteArray::fromStdString(*lend)));
    return;
  }
  if (!closed) return;
  QStringList paths;
  if (!MayBeLendRequest(connection.message)) {
    for (const std::string& path : DecodeBooks(connection.message)) {
      paths.append(QFile::decodeName(QByteArray::fromStdString(path)));
    }
  }
  Drop(fd);
  emit booksHandedOver(paths);
}

void THandoverListener::AnswerLoan(int loan, char answer) {
  const auto found = connections_.find(loan);
  if (found == connections_.end() || !found->second.lending) return;
  const bool sent = ::send(loan, &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1;
  if (answer == kLent && sent) return;
  Drop(loan);
  // A borrower gone before its answer ends its loan at once.
  if (answer == kLent) emit loanEnded(loan);
}

void THandoverListener::Drop(int fd) {
  const auto found = connections_.find(fd);
  if (found == connections_.end()) return;
  found->second.notifier->setEnabled(false);
  // The notifier goes later: this may run inside its own signal.
  found->second.notifier.release()->deleteLater();
  connections_.erase(found);
  ::close(fd);
}

}  // namespace cimtekercs::handover
