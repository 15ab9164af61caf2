/*
 * Finds the CardDAV address books behind a server address the user typed, by PROPFIND requests
 * sent one at a time through network_. Find starts at the given URL; Answered follows redirects,
 * then tries /.well-known/carddav, the principal, its addressbook-home-set or the folder itself
 * until a multistatus answer lists address books, which it emits with found, or it emits failed
 * with Hungarian text. pending_ holds the one request in flight, and a new Find abandons the old
 * one.
 */
#include "syncwindow/addressbookfinder.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QXmlStreamReader>

namespace cimtekercs::syncwindow {

namespace {

constexpr int kTimeoutMs = 20'000;
// Counted over a whole Find: redirects_ is reset only there, so redirects on the way to the
// principal and home add up.
constexpr int kMostRedirects = 5;

const QString kDav = QStringLiteral("DAV:");
const QString kCardDav = QStringLiteral("urn:ietf:params:xml:ns:carddav");

// What one <response> of a multistatus answer says of its resource.
struct TDavEntry {
  QString href;
  bool address_book = false;
  QString name;
  QString principal;
  QString home;
};

QList<TDavEntry> ReadMultistatus(const QByteArray& xml) {
  QList<TDavEntry> entries;
  QXmlStreamReader reader(xml);
  // The stack tells which parent an element sits in, so an href is taken as the resource's own,
  // its principal or its home by where it stands.
  QStringList open;  // the elements around the reader, "namespace name" each
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      const QString ns = reader.namespaceUri().toString();
      const QString name = reader.name().toString();
      const QString parent = open.isEmpty() ? QString() : open.last();
      if (ns == kDav && name == QLatin1String("response")) entries.append(TDavEntry{});
      // Elements before the first response are ignored, and each property belongs to the response
      // opened last.
      if (!entries.isEmpty()) {
        TDavEntry& entry = entries.last();
        if (ns == kCardDav && name == QLatin1String("addressbook") &&
            parent == kDav + QLatin1String(" resourcetype")) {
          entry.address_book = true;
        } else if (ns == kDav && name == QLatin1String("displayname")) {
          entry.name = reader.readElementText().trimmed();
          // readElementText has consumed the end tag, so the element is not pushed; pushing it
          // would leave the stack one too deep.
          continue;
        } else if (ns == kDav && name == QLatin1String("href")) {
          const QString href = reader.readElementText().trimmed();
          if (parent == kDav + QLatin1String(" response")) entry.href = href;
          if (parent == kDav + QLatin1String(" current-user-principal")) entry.principal = href;
          if (parent == kCardDav + QLatin1String(" addressbook-home-set")) entry.home = href;
          continue;
        }
      }
      open.append(ns + QLatin1Char(' ') + name);
    } else if (reader.isEndElement() && !open.isEmpty()) {
      open.removeLast();
    }
  }
  return entries;
}

QByteArray PropfindBody() {
  return QByteArrayLiteral(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:prop>"
      "<d:resourcetype/><d:displayname/><d:current-user-principal/><c:addressbook-home-set/>"
      "</d:prop></d:propfind>");
}

QString LastPart(const QUrl& url) {
  const QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
  return parts.isEmpty() ? url.toString() : parts.last();
}

}  // namespace

TAddressBookFinder::TAddressBookFinder(QObject* parent) : QObject(parent) {}

void TAddressBookFinder::Find(const QString& url, const QString& user, const QString& password) {
  if (pending_ != nullptr) {
    // Disconnecting before abort keeps the abandoned reply's finished signal from reaching
    // Answered.
    pending_->disconnect(this);
    pending_->abort();
    pending_->deleteLater();
    pending_ = nullptr;
  }
  given_ = QUrl::fromUserInput(url.trimmed());
  user_ = user;
  password_ = password;
  redirects_ = 0;
  // fromUserInput accepts a bare host name as typed; a URL without a host has nothing to ask.
  if (!given_.isValid() || given_.host().isEmpty()) {
    Fail(QStringLiteral("A kiszolgáló címe nem érvényes: %1").arg(url));
    return;
  }
  Request(given_, 0, Step::Given);
}

void TAddressBookFinder::Request(const QUrl& url, int depth, Step step) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(kTimeoutMs);
  request.setRawHeader("Depth", QByteArray::number(depth));
  request.setHeader(QNetworkRequest::ContentTypeHeader,
                    QByteArrayLiteral("application/xml; charset=utf-8"));
  // The credentials go with every request rather than after a 401, and a 401 is taken as rejected
  // credentials.
  request.setRawHeader("Authorization",
                       "Basic " + (user_ + QLatin1Char(':') + password_).toUtf8().toBase64());
  pending_ = network_.sendCustomRequest(request, QByteArrayLiteral("PROPFIND"), PropfindBody());
  QNetworkReply* reply = pending_;
  connect(reply, &QNetworkReply::finished, this, [this, reply, step] {
    // A reply that is no longer pending was replaced by a later request, and its answer is
    // dropped.
    if (reply != pending_) return;
    pending_ = nullptr;
    reply->deleteLater();
    Answered(reply, step);
  });
}

void TAddressBookFinder::Answered(QNetworkReply* reply, Step step) {
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QUrl asked = reply->url();
  const QString shown = given_.toString(QUrl::RemoveUserInfo);
  if (status == 401) {
    Fail(QStringLiteral("A kiszolgáló nem fogadta el a felhasználónevet vagy a jelszót (%1)")
             .arg(shown));
    return;
  }
  if (status >= 300 && status < 400) {
    // The Location is resolved against the URL actually asked, and the request is repeated with
    // the same Depth and step.
    const QUrl target = asked.resolved(reply->header(QNetworkRequest::LocationHeader).toUrl());
    if (++redirects_ > kMostRedirects || !target.isValid()) {
      Fail(QStringLiteral("A kiszolgáló túl sokszor irányított tovább (%1)").arg(shown));
      return;
    }
    Request(target, reply->request().rawHeader("Depth").toInt(), step);
    return;
  }
  // Status 0 means no HTTP answer came at all, as on a refused connection or a timeout.
  if (status == 0) {
    Fail(QStringLiteral("A kiszolgáló nem érhető el (%1): %2").arg(shown, reply->errorString()));
    return;
  }
  const QList<TDavEntry> entries = status == 207 ? ReadMultistatus(reply->readAll())
                                                 : QList<TDavEntry>{};
  if (entries.isEmpty()) {
    // A server's own address: the well-known place leads to the user's address books.
    if (step == Step::Given) {
      // Only the path is replaced, keeping the given scheme, host and port; this happens once,
      // from the Given step.
      QUrl well_known = given_;
      well_known.setPath(QStringLiteral("/.well-known/carddav"));
      Request(well_known, 0, Step::WellKnown);
      return;
    }
    Fail(QStringLiteral("A kiszolgáló nem CardDAV címjegyzéket ad ezen a címen (%1): HTTP %2 %3")
             .arg(shown)
             .arg(status)
             .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
    return;
  }

  QList<TFoundBook> books;
  for (const TDavEntry& entry : entries) {
    if (!entry.address_book) continue;
    const QUrl url = asked.resolved(QUrl(entry.href));
    // Each address book's href is resolved against the asked URL and shown without user info; its
    // display name, or else its path's last part, names it.
    books.append({url.toString(QUrl::RemoveUserInfo),
                  entry.name.isEmpty() ? LastPart(url) : entry.name});
  }
  if (!books.isEmpty()) {
    emit found(books);
    return;
  }
  // A home folder that lists no address book ends the search rather than going round again.
  if (step == Step::Home) {
    Fail(QStringLiteral("Ezen a címen nincs címjegyzék (%1)").arg(shown));
    return;
  }
  const TDavEntry& first = entries.first();
  if (!first.home.isEmpty()) {
    Request(asked.resolved(QUrl(first.home)), 1, Step::Home);
  } else if (!first.principal.isEmpty() && step != Step::Principal) {
    Request(asked.resolved(QUrl(first.principal)), 0, Step::Principal);
  } else {
    // A folder of address books given as it is.
    Request(asked, 1, Step::Home);
  }
}

void TAddressBookFinder::Fail(const QString& text) {
  emit failed(text);
}

}  // namespace cimtekercs::syncwindow
