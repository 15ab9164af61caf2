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

  // The answer to lend request `loan` (booklending.h: kLent, kRefused or kNotOpen). A lent book's
  // connection stays until the borrower closes it: loanEnded then.
  void AnswerLoan(int loan, char answer);

 signals:
  // A later start's books, as it named them (absolute paths), once its message is whole.
  void booksHandedOver(const QStringList& paths);
  // A command asks to borrow the book at `path` (booklending.h); AnswerLoan answers it.
  void lendRequested(int loan, const QString& path);
  // The borrower of a lent book closed its connection or ended.
  void loanEnded(int loan);

 private:
  void Accept();
  void Read(int fd);
  void Drop(int fd);

  int listening_;
  QSocketNotifier* accept_notifier_ = nullptr;
  struct Connection {
    std::unique_ptr<QSocketNotifier> notifier;
    std::string message;
    // A lend request was read: what comes after it is its end.
    bool lending = false;
  };
  std::map<int, Connection> connections_;
};

}  // namespace cimtekercs::handover
