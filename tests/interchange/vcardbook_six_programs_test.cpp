// A book joined from seven programs' exports inside a sync tool's wrapper: the command line reads
// every card, and an edit of any one card writes that card alone anew, with every property it had;
// every other card stays byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/interchange/six_programs.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::testing {
namespace {

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// A property's name as the file gives it: without its group and parameters, in upper case.
std::string NameOf(const std::string& line) {
  std::string name = line.substr(0, line.find_first_of(";:"));
  name = name.substr(name.rfind('.') + 1);
  return Upper(name);
}

// The names of a card's content lines, each with how often it stands there: the lines that begin
// with a name and ':' or ';' (folds, base64 and quoted-printable continuations do not).
std::map<std::string, int> PropertyNames(const std::string& card) {
  std::map<std::string, int> names;
  std::size_t at = 0;
  while (at < card.size()) {
    std::size_t end = card.find('\n', at);
    if (end == std::string::npos) end = card.size();
    std::string line = card.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t head = line.find_first_of(";:");
    if (head == std::string::npos || head == 0) continue;
    if (line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.-") <
        head) {
      continue;
    }
    const std::string name = NameOf(line);
    if (name != "BEGIN" && name != "END" && name != "VERSION") ++names[name];
  }
  return names;
}

// The content lines of a card this program wrote: folds joined.
std::vector<std::string> Lines(const std::string& card) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < card.size();) {
    std::size_t end = card.find("\r\n", at);
    if (end == std::string::npos) end = card.size();
    if (card[at] == ' ' && !lines.empty()) {
      lines.back() += card.substr(at + 1, end - at - 1);
    } else {
      lines.push_back(card.substr(at, end - at));
    }
    at = end + 2;
  }
  return lines;
}

// The value of each line, by the property's name.
std::multimap<std::string, std::string> Values(const std::string& card) {
  std::multimap<std::string, std::string> values;
  for (const std::string& line : Lines(card)) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') quoted = !quoted;
      if (line[i] == ':' && !quoted) {
        values.emplace(NameOf(line), line.substr(i + 1));
        break;
      }
    }
  }
  return values;
}

// What each card holds, its texts in UTF-8 and escaped as 3.0 and 4.0 write them: its edit keeps
// every one.
const std::vector<std::vector<std::pair<std::string, std::string>>> kHeld = {
    {{"N", "Szőlős;Árpád;;;"}, {"TEL", "+36 30 222 2222"}, {"TEL", "+36 1 333 4444"},
     {"EMAIL", "arpad@example.hu"}, {"NOTE", "Első sor\\nMásodik sor"},
     {"X-ANDROID-CUSTOM", "vnd.android.cursor.item/nickname;Árpi;1;;;;;;;;;;;;;"},
     {"PHOTO", kJpegBase64}},
    {{"PRODID", "-//Telefon//Nevjegyek 16.2//HU"}, {"ORG", "Egyetem;Matematika Intézet;"},
     {"EMAIL", "zsuzsanna.kiss@egyetem.example.hu"}, {"X-ABLABEL", "_$!<Other>!$_"},
     {"TEL", "+36 20 123 4567"}, {"X-ABADR", "hu"}, {"BDAY", "1604-08-01"},
     {"PHOTO", kJpegBase64}},
    {{"NICKNAME", "Béci"}, {"EMAIL", "bela.nagy.hosszu.cim@levelezo.example.com"},
     {"TEL", "+36 70 555 6666"}, {"URL", "https\\://bela.example.hu"}, {"X-ABLABEL", "Blog"},
     {"CATEGORIES", "myContacts,Barátok"}, {"NOTE", "Kérdezd meg a kerti bútorról\\, jövő héten."}},
    {{"PRODID", "-//Levelezo 115//HU"}, {"UID", "9a1c7e32-5b1f-4d6f-8e0f-6b1a2f3c4d5e"},
     {"EMAIL", "ildiko.toth@example.org"}, {"EMAIL", "ildi@example.net"},
     {"TEL", "+36 30 777 8888"}, {"NOTE", "Könyvklub\\nminden csütörtökön"}},
    {{"TEL", "+36 30 999 0000"}, {"PHOTO", kJpegBase64}, {"EMAIL", "kati@example.hu"}},
    {{"N", "Fekete;Gábor"}, {"ORG", "Pelda Kft."}, {"TITLE", "igazgato"}, {"TEL", "+36 1 222 3333"},
     {"LABEL", "Váci út 99.\\n1138 Budapest"}, {"X-MS-OL-DEFAULT-POSTAL-ADDRESS", "2"},
     {"EMAIL", "gabor.fekete@pelda.example.hu"}, {"KEY", kCertBase64}},
    {{"UID", "c7b0d1e2-3f40-4a5b-9c6d-7e8f9a0b1c2d"}, {"TEL", "+36 1 444 5555"}},
};

// The card's bytes as a save writes them back: one without its line end gets its own line's.
std::string Saved(const std::string& card) {
  return card.size() >= 9 && card.substr(card.size() - 9) == "END:VCARD" ? card + "\r\r\n" : card;
}

// The `n`th card (0-based) of a file this program saved.
std::string CardAt(const std::string& file, std::size_t n) {
  std::size_t at = 0;
  for (std::size_t i = 0; i <= n; ++i) {
    at = file.find("BEGIN:VCARD", i == 0 ? 0 : at + 1);
    if (at == std::string::npos) return {};
  }
  const std::size_t end = file.find("END:VCARD", at);
  return file.substr(at, end == std::string::npos ? std::string::npos : end + 11 - at);
}

TEST(SixProgramsBook, EveryCardReadsAndAnEditRewritesItsCardAloneWithEveryProperty) {
  const auto& exports = SixProgramsExports();
  ASSERT_EQ(exports.size(), kHeld.size());
  ScratchDir dir;
  const std::string path = dir.File("mindenki.vcf");
  const std::string original = SixProgramsBook();
  WriteBytes(path, original);

  // dump reads every card, nothing named skipped.
  const auto dump = RunCli({"dump", path});
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.err, "");
  EXPECT_EQ(Occurrences(dump.out, "\n"), exports.size()) << dump.out;
  std::size_t last = 0;
  for (const char* family : {"Szőlős", "Kiss", "Nagy", "Tóth", "Varga", "Fekete", "Molnár"}) {
    const std::size_t at = dump.out.find(family, last);
    EXPECT_NE(at, std::string::npos) << family << " after " << last << " in\n" << dump.out;
    if (at != std::string::npos) last = at;
  }

  for (std::size_t edited = 0; edited < exports.size(); ++edited) {
    WriteBytes(path, original);
    const auto run = RunCli({"edit", path, std::to_string(edited + 1), "--varos", "Szeged"});
    ASSERT_EQ(run.status, 0) << exports[edited].program << ": " << run.err;
    const std::string saved = ReadBytes(path);
    EXPECT_EQ(saved.substr(0, kWrapperBeginning.size()), kWrapperBeginning);
    EXPECT_EQ(saved.substr(saved.size() - kWrapperEnding.size()), kWrapperEnding);
    for (std::size_t other = 0; other < exports.size(); ++other) {
      EXPECT_EQ(Occurrences(saved, Saved(exports[other].card)), other == edited ? 0u : 1u)
          << "edited " << exports[edited].program << "; card of " << exports[other].program
          << "\nin:\n"
          << saved;
    }
    // The edited card: every property it had, the texts above among them, and its new town.
    const std::string card = CardAt(saved, edited);
    const std::map<std::string, int> now = PropertyNames(card);
    for (const auto& [name, count] : PropertyNames(exports[edited].card)) {
      EXPECT_GE(now.count(name) ? now.at(name) : 0, count)
          << exports[edited].program << ": " << name << "\nin:\n" << card;
    }
    const std::multimap<std::string, std::string> values = Values(card);
    for (const auto& [name, value] : kHeld[edited]) {
      const auto [from, to] = values.equal_range(name);
      bool found = false;
      for (auto it = from; it != to; ++it) found = found || it->second == value;
      EXPECT_TRUE(found) << exports[edited].program << ": " << name << ":" << value << "\nin:\n"
                         << card;
    }
    EXPECT_NE(card.find(";Szeged;"), std::string::npos) << card;
  }
}

}  // namespace
}  // namespace cimtekercs::testing
