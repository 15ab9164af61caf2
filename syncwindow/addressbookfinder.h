// "Kapcsolat ellenőrzése": the address books a CardDAV server holds for the user, found with
// PROPFIND requests as a phone's account setup finds them: the address given may be the address
// book itself, the user's folder of address books, the user's principal or the server (its
// /.well-known/carddav). The requests run in the event loop; the window never waits on them.
#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkReply;

namespace cimtekercs::syncwindow {

struct TFoundBook {
  QString url;   // the address book's own address, for the sync
  QString name;  // its display name, or the last part of its address
};

class TAddressBookFinder : public QObject {
  Q_OBJECT

 public:
  explicit TAddressBookFinder(QObject* parent = nullptr);
  // Starts a search; one that runs is dropped.
  void Find(const QString& url, const QString& user, const QString& password);

 signals:
  void found(const QList<TFoundBook>& books);
  // The Hungarian reason, with the server's words.
  void failed(const QString& text);

 private:
  enum class Step { Given, Principal, Home, WellKnown };
  void Request(const QUrl& url, int depth, Step step);
  void Answered(QNetworkReply* reply, Step step);
  void Fail(const QString& text);

  QNetworkAccessManager network_;
  QUrl given_;
  QString user_;
  QString password_;
  QNetworkReply* pending_ = nullptr;
  int redirects_ = 0;
};

}  // namespace cimtekercs::syncwindow
