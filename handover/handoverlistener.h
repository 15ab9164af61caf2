// The running program's side of a later start's handover: the books it hands over, as a signal.
#pragma once

#include <QObject>
#include <QStringList>
#include <map>
#include <memory>
#include <string>

class QSocketNotifier;

namespace cimtekercs::handover {

class THandoverListener : public QObject {
  Q_OBJECT

 public:
  // Takes over `listening`, a listening socket (handover.h), and closes it at its end.
  explicit THandoverListener(int listening, QObject* parent = nullptr);
  ~THandoverListener() override;

 signals:
  // A later start's books, as it named them (absolute paths), once its message is whole.
  void booksHandedOver(const QStringList& paths);

 private:
  void Accept();
  void Read(int fd);

  int listening_;
  QSocketNotifier* accept_notifier_ = nullptr;
  struct Connection {
    std::unique_ptr<QSocketNotifier> notifier;
    std::string message;
  };
  std::map<int, Connection> connections_;
};

}  // namespace cimtekercs::handover
