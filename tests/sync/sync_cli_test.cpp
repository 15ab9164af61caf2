// cimtekercs-cli sync against a real CardDAV server (Radicale on 127.0.0.1) through the real
// sync engine: cards go up and come down, edits and deletions reach the other side, conflicts
// lose nothing, and a failed sync leaves the book as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/phonebook/test_support.h"
#include "tests/sync/radicale_server.h"
#include "versions/versionstore.h"

namespace cimtekercs::testing {
namespace {

std::string Card(const std::string& uid, const std::string& surname, const std::string& tel) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + (uid.empty() ? "" : "UID:" + uid + "\r\n") +
         "N:" + surname + ";Éva;;;\r\nFN:Éva " + surname + "\r\nTEL;TYPE=CELL:" + tel +
         "\r\nEND:VCARD\r\n";
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// How many of the server's cards hold `part`.
int OnServer(const std::vector<std::string>& cards, const std::string& part) {
  return static_cast<int>(std::count_if(cards.begin(), cards.end(), [&](const std::string& card) {
    return card.find(part) != std::string::npos;
  }));
}

class SyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SyncProgramsPresent()) GTEST_SKIP() << "vdirsyncer or radicale is not installed";
    server = std::make_unique<RadicaleServer>(dir.Path());
    ASSERT_TRUE(server->Running()) << ReadBytes(dir.File("radicale.log"));
    ASSERT_EQ(server->MakeBook("konyv"), 201);
    book = dir.File("kartyak.vcf");
  }
  // The first sync names the account; later ones find it kept.
  CliResult Sync(std::vector<std::string> more = {}, bool first = false) {
    std::vector<std::string> args = {"sync", book};
    if (first) {
      args.insert(args.end(),
                  {"--url", server->BookUrl("konyv"), "--user", RadicaleServer::kUser,
                   "--password-command", std::string("printf '%s' ") + RadicaleServer::kPassword});
    }
    args.insert(args.end(), more.begin(), more.end());
    return RunCli(args);
  }
  std::vector<std::string> ServerCards() const { return server->Cards("konyv"); }

  ScratchDir dir;
  std::unique_ptr<RadicaleServer> server;
  std::string book;
};

TEST_F(SyncTest, CardsGoUpComeDownAndChangesAndDeletionsReachTheOtherSide) {
  // A card without UID gets one before it goes up, the only change to the book's cards.
  const std::string kept =
      Card("u-kovacs", "Kovács", "+36 1 111") +
      "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:u-nagy\r\nN:Nagy;Ödön\r\nFN:Nagy Ödön\r\n"
      "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=C3=A1rv=C3=ADz\r\n"
      "X-SAJAT-TULAJDONSAG;FOO=bar:marad\r\nEND:VCARD\r\n";
  WriteBytes(book, kept + Card("", "Szabó", "+36 1 333"));
  CliResult run = Sync({}, true);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Küldve: 3, fogadva: 0, törölve: 0, ütközés: 0\n");
  EXPECT_EQ(ServerCards().size(), 3u);
  std::string now = ReadBytes(book);
  EXPECT_EQ(now.substr(0, kept.size()), kept) << "the other cards keep their bytes";
  EXPECT_EQ(CountOf(now, "UID:"), 3);

  // Nothing changed: nothing moves, and the book is not written.
  run = Sync();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Küldve: 0, fogadva: 0, törölve: 0, ütközés: 0\n");
  EXPECT_EQ(ReadBytes(book), now);

  // A phone's card comes down whole: its photo, its own properties, its Hungarian text.
  const std::string phone =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:telefon-1\r\nN:Tóth;Árpád;;;\r\nFN:Tóth Árpád\r\n"
      "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4\r\n"
      " //8/AAX+Av4N70a4AAAAAElFTkSuQmCC\r\nX-ANDROID-CUSTOM:vnd.android.cursor.item/nickname;Ár"
      "pi\r\nCATEGORIES:Család\r\nEND:VCARD\r\n";
  ASSERT_EQ(server->PutCard("konyv", "telefon-1.vcf", phone), 201);
  run = Sync();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Küldve: 0, fogadva: 1, törölve: 0, ütközés: 0\n");
  now = ReadBytes(book);
  // As the server keeps it (it may fold and escape anew), every property there.
  for (const char* part : {"UID:telefon-1", "N:Tóth;Árpád;;;", "X-ANDROID-CUSTOM", "Árpi",
                           "PHOTO", "iVBORw0KGgo", "CATEGORIES:Család"}) {
    EXPECT_NE(now.find(part), std::string::npos) << part;
  }

  // An edit in the book goes up.
  const std::string edited = Card("u-kovacs", "Kovács", "+36 1 999");
  const std::size_t at = now.find(Card("u-kovacs", "Kovács", "+36 1 111"));
  ASSERT_NE(at, std::string::npos);
  now.replace(at, edited.size(), edited);
  WriteBytes(book, now);
  run = Sync();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Küldve: 1, fogadva: 0, törölve: 0, ütközés: 0\n");
  EXPECT_EQ(OnServer(ServerCards(), "+36 1 999"), 1);
  EXPECT_EQ(OnServer(ServerCards(), "+36 1 111"), 0);

  // A card deleted on the server goes from the book; one deleted in the book goes from the server.
  const int deleted = server->DeleteCard("konyv", "telefon-1.vcf");
  ASSERT_TRUE(deleted == 200 || deleted == 204) << deleted;
  run = Sync();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Küldve: 0, fogadva: 0, törölve: 1, ütközés: 0\n");
  EXPECT_EQ(ReadBytes(book).find("Tóth"), std::string::npos);
  WriteBytes(book, edited + kept.substr(Card("u-kovacs", "Kovács", "+36 1 111").size()));
  run = Sync();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Küldve: 0, fogadva: 0, törölve: 1, ütközés: 0\n");
  EXPECT_EQ(ServerCards().size(), 2u);
  EXPECT_EQ(OnServer(ServerCards(), "Szabó"), 0);
}

TEST_F(SyncTest, ACardChangedOnBothSidesLosesNeitherVersion) {
  struct Case {
    const char* choice;
    int book_versions;  // of the card in the book afterwards: 2 for both
    const char* in_book;
    const char* kept_as_version;  // the losing side, in the newest previous version
  };
  const Case cases[] = {
      {"both", 2, nullptr, nullptr},
      {"book", 1, "+36 1 222", "+36 1 777"},
      {"server", 1, "+36 1 777", "+36 1 222"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    const std::string name = std::string("konyv-") + c.choice;
    ASSERT_EQ(server->MakeBook(name), 201);
    book = dir.File(name + ".vcf");
    WriteBytes(book, Card("u-1", "Kiss", "+36 1 000") + Card("u-2", "Fehér", "+36 1 555"));
    CliResult run =
        RunCli({"sync", book, "--url", server->BookUrl(name), "--user", RadicaleServer::kUser,
                "--password-command", std::string("echo ") + RadicaleServer::kPassword});
    ASSERT_EQ(run.status, 0) << run.err;

    WriteBytes(book, Card("u-1", "Kiss", "+36 1 222") + Card("u-2", "Fehér", "+36 1 555"));
    const int put =
        server->PutCard(name, RadicaleServer::HrefOf("u-1"), Card("u-1", "Kiss", "+36 1 777"));
    ASSERT_TRUE(put == 201 || put == 204) << put;
    run = RunCli({"sync", book, "--conflict", c.choice});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("ütközés: 1"), std::string::npos) << run.out;
    const std::string now = ReadBytes(book);
    EXPECT_EQ(CountOf(now, "N:Kiss;"), c.book_versions);
    const std::vector<std::string> there = server->Cards(name);
    if (c.in_book == nullptr) {
      // Both versions in the book and on the server, the server's marked as the book's pair.
      EXPECT_EQ(CountOf(now, "+36 1 222"), 1);
      EXPECT_EQ(CountOf(now, "+36 1 777"), 1);
      EXPECT_EQ(CountOf(now, "X-CIMTEKERCS-SYNC-CONFLICT:u-1"), 1);
      EXPECT_EQ(OnServer(there, "+36 1 222"), 1);
      EXPECT_EQ(OnServer(there, "+36 1 777"), 1);
      // A sync after it has nothing more to do.
      run = RunCli({"sync", book});
      EXPECT_EQ(run.out, "Küldve: 0, fogadva: 0, törölve: 0, ütközés: 0\n") << run.err;
    } else {
      EXPECT_NE(now.find(c.in_book), std::string::npos);
      EXPECT_EQ(OnServer(there, c.in_book), 1);
      EXPECT_EQ(OnServer(there, c.kept_as_version), 0);
      const auto versions = versions::ListVersions(book);
      ASSERT_FALSE(versions.empty());
      EXPECT_NE(ReadBytes(versions.front().path).find(c.kept_as_version), std::string::npos);
    }
    EXPECT_NE(now.find("+36 1 555"), std::string::npos);
  }
}

TEST_F(SyncTest, AFailedSyncLeavesTheBookByteForByte) {
  // A card without UID would get one: not when the sync fails.
  const std::string bytes = Card("u-1", "Kiss", "+36 1 000") + Card("", "Fehér", "+36 1 555");
  WriteBytes(book, bytes);

  CliResult run = RunCli({"sync", book, "--url", server->BookUrl("konyv"), "--user",
                          RadicaleServer::kUser, "--password-command", "echo rossz-jelszo"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("nem fogadta el a felhasználónevet vagy a jelszót"), std::string::npos)
      << run.err;
  EXPECT_EQ(ReadBytes(book), bytes);

  // A card the server refuses (a 3.0 card must have FN) is named with the server's words.
  const std::string refused =
      bytes + "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:nev-nelkul\r\nN:Vak;Ló;;;\r\nEND:VCARD\r\n";
  WriteBytes(book, refused);
  run = Sync({}, true);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("A kiszolgáló visszautasított egy kártyát"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Bad Request"), std::string::npos) << run.err;
  EXPECT_EQ(ReadBytes(book), refused);
  WriteBytes(book, bytes);

  server->Stop();
  run = Sync({}, true);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("A kiszolgáló nem érhető el (" + server->BookUrl("konyv") + ")"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ReadBytes(book), bytes);
  EXPECT_TRUE(run.out.empty());
}

TEST_F(SyncTest, AMassDeletionStopsAndAsksForForce) {
  WriteBytes(book, Card("u-1", "Kiss", "1") + Card("u-2", "Fehér", "2") +
                       Card("u-3", "Varga", "3") + Card("u-4", "Tóth", "4"));
  ASSERT_EQ(Sync({}, true).status, 0);
  ASSERT_EQ(ServerCards().size(), 4u);

  // Three of four gone from the book: the server keeps them until --force.
  const std::string left = Card("u-4", "Tóth", "4");
  WriteBytes(book, left);
  CliResult run = Sync();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("--force"), std::string::npos) << run.err;
  EXPECT_EQ(ServerCards().size(), 4u);
  EXPECT_EQ(ReadBytes(book), left);
  run = Sync({"--force"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Küldve: 0, fogadva: 0, törölve: 3, ütközés: 0\n");
  EXPECT_EQ(ServerCards().size(), 1u);
}

// The card's content lines unfolded, in order of their text: what a card says, however a server
// folds and orders its lines and ends them (CR LF, or LF as its XML answers give them).
std::vector<std::string> UnfoldedLines(const std::string& card) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < card.size()) {
    std::size_t end = card.find('\n', at);
    if (end == std::string::npos) end = card.size();
    std::string line = card.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
      lines.back() += line.substr(1);
    } else if (!line.empty()) {
      lines.push_back(line);
    }
    at = end + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The cards of a book by their UID.
std::map<std::string, std::string> CardsByUid(const std::string& book) {
  std::map<std::string, std::string> cards;
  for (std::size_t at = book.find("BEGIN:VCARD"); at != std::string::npos;
       at = book.find("BEGIN:VCARD", at + 1)) {
    const std::size_t end = book.find('\n', book.find("END:VCARD", at)) + 1;
    const std::string card = book.substr(at, end - at);
    const std::size_t uid = card.find("\nUID:") + 5;
    std::string value = card.substr(uid, card.find('\n', uid) - uid);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    cards[value] = card;
  }
  return cards;
}

// A card as a phone keeps it: a photo, Hungarian text in every kind of property.
std::string PhoneCard(int i, std::mt19937& random) {
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string photo = "PHOTO;ENCODING=b;TYPE=JPEG:";
  for (int k = 0; k < 2000; ++k) photo += kDigits[random() % 64];
  std::string folded = photo.substr(0, 75);
  for (std::size_t k = 75; k < photo.size(); k += 74) folded += "\r\n " + photo.substr(k, 74);
  const std::string n = std::to_string(i);
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:kartya-" + n + "\r\nN:Őrsi-" + n +
         ";Árpád Ödön;;dr.;\r\nFN:dr. Árpád Ödön Őrsi-" + n + "\r\nTEL;TYPE=CELL:+36 30 " +
         std::to_string(1000000 + i) + "\r\nEMAIL;TYPE=HOME:kartya" + n +
         "@példa.hu\r\nADR;TYPE=HOME:;;Fő utca " + n +
         ".;Hódmezővásárhely;;6800;Magyarország\r\nNOTE:Árvíztűrő tükörfúrógép\\, jegyzet " + n +
         "\r\nCATEGORIES:Család,Barátok\r\n" + folded + "\r\nEND:VCARD\r\n";
}

TEST_F(SyncTest, ABookOfPhotosAndHungarianTextGoesUpAndComesDownWhole) {
  // The server checks each uploaded card against all it holds, so a first upload grows faster
  // than the book (a thousand cards took about a minute and a half here): the test keeps to a few
  // hundred, bench/sync_bench.sh takes the round trip of a thousand and more.
  constexpr int kCards = 250;
  std::mt19937 random(7);
  std::string bytes;
  for (int i = 0; i < kCards; ++i) bytes += PhoneCard(i, random);
  WriteBytes(book, bytes);
  CliResult run = Sync({}, true);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Küldve: " + std::to_string(kCards) + ", fogadva: 0, törölve: 0, ütközés: 0\n");
  run = Sync();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Küldve: 0, fogadva: 0, törölve: 0, ütközés: 0\n");
  EXPECT_EQ(ReadBytes(book), bytes) << "the book after its syncs";
  ASSERT_EQ(ServerCards().size(), static_cast<std::size_t>(kCards));

  // Into a new book on another desktop: every card whole, every line as it was sent (the server
  // may order and fold them anew).
  const std::string other = dir.File("masik-gep.vcf");
  WriteBytes(other, "");
  run = RunCli({"sync", other, "--url", server->BookUrl("konyv"), "--user", RadicaleServer::kUser,
                "--password-command", std::string("echo ") + RadicaleServer::kPassword});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Küldve: 0, fogadva: " + std::to_string(kCards) +
                         ", törölve: 0, ütközés: 0\n");
  const auto sent = CardsByUid(bytes);
  const auto came = CardsByUid(ReadBytes(other));
  ASSERT_EQ(came.size(), sent.size());
  for (const auto& [uid, card] : sent) {
    const auto there = came.find(uid);
    ASSERT_NE(there, came.end()) << uid;
    EXPECT_EQ(UnfoldedLines(there->second), UnfoldedLines(card)) << uid;
  }
}

TEST_F(SyncTest, BadUsageAndACirBook) {
  WriteBytes(book, Card("u-1", "Kiss", "1"));
  EXPECT_EQ(RunCli({"sync", book}).status, 2) << "the first sync names the server";
  EXPECT_EQ(Sync({"--conflict", "mindketto"}, true).status, 2);
  const std::string cir = dir.File("regi.cir");
  WriteBytes(cir, BookBytes({Person("Kiss")}));
  const CliResult run = RunCli({"sync", cir, "--url", server->BookUrl("konyv"), "--user", "kata"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Save As"), std::string::npos) << run.err;
  EXPECT_EQ(ReadBytes(cir), BookBytes({Person("Kiss")}));
}

}  // namespace
}  // namespace cimtekercs::testing
