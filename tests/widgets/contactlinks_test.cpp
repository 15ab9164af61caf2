// The addresses handed to the user's telephone, mail and web programs.
#include "widgets/contactlinks.h"

#include <gtest/gtest.h>

#include "tests/shell/window_support.h"

namespace cimtekercs {
namespace {

QString Text(const std::optional<QUrl>& url) {
  return url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("<none>");
}

TEST(ContactLinks, WebAddressesOnlyHttpAndHttps) {
  const std::pair<const char*, const char*> cases[] = {
      {"www.example.hu", "http://www.example.hu"},
      {"  example.hu/lap?a=1  ", "http://example.hu/lap?a=1"},
      {"http://example.hu", "http://example.hu"},
      {"HTTPS://Example.hu/x", "https://example.hu/x"},
      {"localhost:8080/x", "http://localhost:8080/x"},
      {"ftp://example.hu", "<none>"},
      {"file:///etc/passwd", "<none>"},
      {"javascript:alert(1)", "<none>"},
      {"mailto:a@example.hu", "<none>"},
      {"", "<none>"},
      {"   ", "<none>"},
      {"http://", "<none>"},
  };
  for (const auto& [text, url] : cases) {
    EXPECT_EQ(Text(WebUrl(QString::fromUtf8(text))), QString::fromUtf8(url)) << text;
  }
}

TEST(ContactLinks, TelephoneNumbersLoseTheirBlanks) {
  // Blanks and the slash go, while +, -, parentheses, dots and * stay; a text with no digit gives
  // none, and an existing tel: is not doubled.
  const std::pair<const char*, const char*> cases[] = {
      {"+36 1 234 5678", "tel:+3612345678"},
      {"06-30/123 4567", "tel:06-301234567"},
      {"(06) 30-123.45", "tel:(06)30-123.45"},
      {"tel:112", "tel:112"},
      {"*21#", "tel:*21%23"},  // a hash would start a fragment
      {"nincs", "<none>"},
      {"+ -", "<none>"},
      {"", "<none>"},
  };
  for (const auto& [text, url] : cases) {
    EXPECT_EQ(Text(TelUrl(QString::fromUtf8(text))), QString::fromUtf8(url)) << text;
  }
}

TEST(ContactLinks, MailAddressesJoinIntoOneMessage) {
  // Each address is trimmed, an empty entry is skipped and a leading mailto: is dropped; the rest
  // are joined by commas.
  EXPECT_EQ(Text(MailUrl({QStringLiteral(" a@example.hu ")})),
            QStringLiteral("mailto:a@example.hu"));
  EXPECT_EQ(
      Text(MailUrl({QStringLiteral("a@example.hu"), QString(), QStringLiteral("mailto:b@x.hu")})),
      QStringLiteral("mailto:a@example.hu,b@x.hu"));
  // A blank or a query inside an address would smuggle more into the message than an address.
  EXPECT_EQ(Text(MailUrl({QStringLiteral("a b@example.hu")})), QStringLiteral("<none>"));
  EXPECT_EQ(Text(MailUrl({QStringLiteral("a@x.hu?body=hi")})), QStringLiteral("<none>"));
  // An empty list, or one holding only blanks, gives no URL.
  EXPECT_EQ(Text(MailUrl({})), QStringLiteral("<none>"));
  EXPECT_EQ(Text(MailUrl({QStringLiteral("  ")})), QStringLiteral("<none>"));
}

}  // namespace
}  // namespace cimtekercs
