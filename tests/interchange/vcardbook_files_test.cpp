// vCard books as other programs and tools leave them: files joined without a final line end, a
// phone's lines ended CR CR LF, a sync tool's wrapper around the cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interchange/vcardbook.h"
#include "interchange/vcardreader.h"
#include "interchange/vcardtext.h"
#include "phonebook/adatlaplista.h"
#include "phonebook/booklock.h"
#include "phonebook/ioerror.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::interchange {
namespace {

using testing::ReadBytes;
using testing::RunCli;
using testing::ScratchDir;
using testing::ScriptedPrompts;
using testing::WriteBytes;

class VCardBookFiles : public ::testing::Test {
 protected:
  void SetUp() override { InstallBookKinds(); }
  void TearDown() override { SetBookStorageChooser({}); }

  ScratchDir dir_;
  ScriptedPrompts prompts_;
};

// Each record's family name and first telephone, to see which card gave what.
std::vector<std::string> NamesAndPhones(const TAdatlapLista& book) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < book.ListSize(); ++i) {
    out.push_back(book.Record(i).vnev.Text() + "/" + book.Record(i).tel[0].Text());
  }
  return out;
}

TEST_F(VCardBookFiles, FilesJoinedWithoutAFinalLineEndAreReadAsTheirCards) {
  const std::string first = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;Anna;;;\r\nTEL:1\r\nEND:VCARD";
  const std::string second =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nagy;Béla;;;\r\nTEL:2\r\nADR:;;Fő utca 1;Pécs;;7621;\r\n"
      "NOTE:jegyzet\r\nEND:VCARD\r\n";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cat a.vcf b.vcf", first + second},
      {"the second with a byte order mark", first + "\xEF\xBB\xBF" + second},
      {"lower case",
       "begin:vcard\nversion:3.0\nn:Kiss;Anna;;;\ntel:1\nend:vcardbegin:vcard\n"
       "version:3.0\nn:Nagy;Béla;;;\ntel:2\nend:vcard\n"},
  };
  for (const auto& c : cases) {
    const std::string path = dir_.File("osszefuzott.vcf");
    WriteBytes(path, c.bytes);
    TAdatlapLista book;
    ASSERT_NO_THROW(ASSERT_TRUE(book.OpenBook(path))) << c.what;
    EXPECT_TRUE(book.OpenWarnings().empty()) << c.what << ": " << book.OpenWarnings()[0];
    EXPECT_EQ(NamesAndPhones(book), (std::vector<std::string>{"Kiss/1", "Nagy/2"})) << c.what;
    // The first card keeps nothing of the second.
    EXPECT_FALSE(book.Extras(0)->Value("NOTE")) << c.what;
    EXPECT_EQ(book.Record(0).utca.Text(), "") << c.what;
  }
  // As the command line reads it: two records, nothing named skipped, exit 0.
  const std::string path = dir_.File("cat.vcf");
  WriteBytes(path, first + second);
  const auto dump = RunCli({"dump", path});
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.err, "");
  EXPECT_EQ(std::count(dump.out.begin(), dump.out.end(), '\n'), 2) << dump.out;
  EXPECT_NE(dump.out.find(R"("note":"jegyzet")"), std::string::npos) << dump.out;
}

// As a phone exports its contacts: every line ended CR CR LF, a folded photo.
const std::string kPhoto[] = {
    "/9j/4AAQSkZJRgABAQEASABIAAD/2wBDAP//////////////////",
    "////////////////////////////////////////////////////////////////////////",
    "//////////8AAEQgAAQABAwEiAAIRAQMRAf/EABQAAQAAAAAAAAAAAAAAAAAAAAj/xAAUEAEAAAA",
    "AAAAAAAAAAAAAAAD/2Q=="};
const std::string kCrCrLf =
    "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nN:Kovács;Éva;;;\r\r\nFN:Kovács Éva\r\r\n"
    "TEL;TYPE=CELL:+36 30 111 2222\r\r\nPHOTO;ENCODING=b;TYPE=JPEG:" +
    kPhoto[0] + "\r\r\n " + kPhoto[1] + "\r\r\n " + kPhoto[2] + "\r\r\n " + kPhoto[3] +
    "\r\r\nEMAIL:eva@example.hu\r\r\nEND:VCARD\r\r\n"
    "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nN:Tóth;Ádám;;;\r\r\nTEL:+36 1 333 4444\r\r\n"
    "END:VCARD\r\r\n";

TEST_F(VCardBookFiles, LinesEndedCrCrLfAreOneLineEndEach) {
  const std::string path = dir_.File("telefon.vcf");
  WriteBytes(path, kCrCrLf);
  TAdatlapLista book;
  ASSERT_NO_THROW(ASSERT_TRUE(book.OpenBookToWrite(path, kNoLockWait)));
  EXPECT_TRUE(book.OpenWarnings().empty()) << book.OpenWarnings()[0];
  EXPECT_EQ(NamesAndPhones(book), (std::vector<std::string>{"Kov\xE1"
                                                            "cs/+36 30 111 2222",
                                                            "T\xF3th/+36 1 333 4444"}));
  // The photo is whole, its folds joined, and the line after it is the card's e-mail address.
  const auto photo = book.Extras(0)->Value("PHOTO");
  ASSERT_TRUE(photo);
  EXPECT_EQ(*photo, kPhoto[0] + kPhoto[1] + kPhoto[2] + kPhoto[3]);
  EXPECT_EQ(book.Record(0).email[0].Text(), "eva@example.hu");

  // import reads the same two people.
  const std::string cir = dir_.File("import.cir");
  const auto import = RunCli({"import", cir, path});
  EXPECT_EQ(import.status, 0) << import.err;
  const auto dump = RunCli({"dump", path});
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(std::count(dump.out.begin(), dump.out.end(), '\n'), 2) << dump.out;
}

// vdirsyncer's single-file storage: the cards inside BEGIN:VADDRESSBOOK ... END:VADDRESSBOOK.
const std::string kWrapped =
    "BEGIN:VADDRESSBOOK\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nUID:a1\r\nN:Kiss;Anna;;;\r\nFN:Kiss "
    "Anna\r\n"
    "TEL:1\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nUID:b2\r\nN:Nagy;Béla;;;\r\n"
    "FN:Nagy Béla\r\nTEL:2\r\nEND:VCARD\r\nEND:VADDRESSBOOK\r\n";

// The file's cards stand between the wrapper's first and last line, and nothing else does.
void ExpectWrapped(const std::string& bytes, std::size_t cards, const char* what) {
  EXPECT_EQ(bytes.substr(0, 20), "BEGIN:VADDRESSBOOK\r\n") << what << ":\n" << bytes;
  ASSERT_GE(bytes.size(), 29u) << what;
  EXPECT_EQ(bytes.substr(bytes.size() - 29), "END:VCARD\r\nEND:VADDRESSBOOK\r\n") << what << ":\n"
                                                                                  << bytes;
  std::size_t begins = 0;
  for (std::size_t at = 0; (at = bytes.find("BEGIN:VCARD", at)) != std::string::npos; ++at)
    ++begins;
  EXPECT_EQ(begins, cards) << what << ":\n" << bytes;
  EXPECT_EQ(bytes.find("ADDRESSBOOK", 20), bytes.size() - 13) << what << ":\n" << bytes;
}

TEST_F(VCardBookFiles, ASyncToolsWrapperIsABookKeptThroughSavesAndAppends) {
  const std::string path = dir_.File("kontaktok");  // vdirsyncer names the file as it is told
  WriteBytes(path, kWrapped);
  TAdatlapLista book;
  ASSERT_NO_THROW(ASSERT_TRUE(book.OpenBookToWrite(path, kNoLockWait)));
  EXPECT_TRUE(book.KeepsExtras());
  EXPECT_TRUE(book.OpenWarnings().empty()) << book.OpenWarnings()[0];
  EXPECT_EQ(NamesAndPhones(book), (std::vector<std::string>{"Kiss/1", "Nagy/2"}));

  // A commit with autosave appends its card inside the wrapper.
  book.SetAutoSave(true);
  book.BeginRecord();
  TAdatlap added = TAdatlap::Zeroed();
  added.vnev.Store("Harmadik");
  ASSERT_TRUE(book.CommitRecord(added, prompts_));
  ExpectWrapped(ReadBytes(path), 3, "after an append");

  // A full save writes the cards inside it again.
  book.DeleteRecord(0);
  ASSERT_TRUE(book.SaveBook(prompts_));
  ExpectWrapped(ReadBytes(path), 2, "after a full save");
  // So does Save As, under the same name or another.
  prompts_.file_names.push_back(dir_.File("masolat.vcf"));
  ASSERT_TRUE(book.SaveBookAs(prompts_));
  ExpectWrapped(ReadBytes(dir_.File("masolat.vcf")), 2, "saved as another file");

  // The wrapper's own properties stay with it.
  const std::string with_props = dir_.File("tulajdonsagokkal.vcf");
  WriteBytes(with_props, "BEGIN:VADDRESSBOOK\r\nX-WR-CALNAME:Barátok\r\n" + kWrapped.substr(20));
  TAdatlapLista other;
  ASSERT_TRUE(other.OpenBookToWrite(with_props, kNoLockWait));
  EXPECT_TRUE(other.OpenWarnings().empty()) << other.OpenWarnings()[0];
  ASSERT_TRUE(other.SaveBook(prompts_));
  EXPECT_EQ(ReadBytes(with_props).substr(0, 43), "BEGIN:VADDRESSBOOK\r\nX-WR-CALNAME:Barátok\r\n");
}

TEST_F(VCardBookFiles, AnEmptyWrapperTakesItsFirstCardInside) {
  const std::string path = dir_.File("ures.vcf");
  WriteBytes(path, "BEGIN:VADDRESSBOOK\r\nEND:VADDRESSBOOK\r\n");
  TAdatlapLista book;
  ASSERT_TRUE(book.OpenBookToWrite(path, kNoLockWait));
  EXPECT_EQ(book.ListSize(), 0u);
  book.SetAutoSave(true);
  book.BeginRecord();
  TAdatlap added = TAdatlap::Zeroed();
  added.vnev.Store("Első");
  ASSERT_TRUE(book.CommitRecord(added, prompts_));
  ExpectWrapped(ReadBytes(path), 1, "the first card");
}

TEST_F(VCardBookFiles, TheCommandLineReadsAndChangesAWrappedBookInsideItsWrapper) {
  const std::string path = dir_.File("sync.vcf");
  WriteBytes(path, kWrapped);
  const auto dump = RunCli({"dump", path});
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.err, "");
  EXPECT_EQ(std::count(dump.out.begin(), dump.out.end(), '\n'), 2) << dump.out;
  const auto add = RunCli({"add", path, "--vnev", "Új", "--tel", "3"});
  EXPECT_EQ(add.status, 0) << add.err;
  ExpectWrapped(ReadBytes(path), 3, "add");
  const auto edit = RunCli({"edit", path, "1", "--tel", "11"});
  EXPECT_EQ(edit.status, 0) << edit.err;
  const std::string edited = ReadBytes(path);
  ExpectWrapped(edited, 3, "edit");
  EXPECT_NE(edited.find("TEL:11\r\n"), std::string::npos) << edited;
  const auto again = RunCli({"dump", path});
  EXPECT_EQ(std::count(again.out.begin(), again.out.end(), '\n'), 3) << again.out;
}

TEST_F(VCardBookFiles, AFileThatBeginsWithBeginIsNeverReadAsRecords) {
  // 896 bytes, which a .cir book would read as one record of garbage.
  std::string calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n";
  calendar.resize(896, ' ');
  const std::string path = dir_.File("naptar.cir");
  WriteBytes(path, calendar);
  EXPECT_TRUE(StorageForFile(path)->KeepsExtras());
  TAdatlapLista book;
  EXPECT_THROW(book.OpenBookToWrite(path, kNoLockWait), TIOError);
  EXPECT_EQ(book.ListSize(), 0u);
  EXPECT_FALSE(book.FileOpen());
  EXPECT_FALSE(book.OpenWarnings().empty());
  // The command line says so, and writes nothing.
  const auto dump = RunCli({"dump", path});
  EXPECT_EQ(dump.status, 1);
  EXPECT_EQ(dump.out, "");
  EXPECT_NE(dump.err.find("sor névjegyen kívül"), std::string::npos) << dump.err;
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"add", path, "--vnev", "X"},
        std::vector<std::string>{"edit", path, "1", "--vnev", "X"}}) {
    EXPECT_EQ(RunCli(command).status, 1) << command[0];
    EXPECT_EQ(ReadBytes(path), calendar) << command[0];
  }
}

TEST(CliVCardBookEdit, LongValuesAreKeptWholeAsAddKeepsThem) {
  ScratchDir dir;
  const std::string email = "abcdefghijklmnopqrstuvwxyz@example.org";
  const std::string utca = "Hosszú Nevű Ifjúsági Lakótelep utca";
  const std::string varos = "Balatonfüred-Csopak-Arács";
  const std::string tel = "+36 30 123 4567 / 1234";
  // A card this program made, and one another program made, with parameters of its own.
  const std::string made = dir.File("sajat.vcf");
  ASSERT_EQ(RunCli({"add", made, "--vnev", "A"}).status, 0);
  const std::string other = dir.File("mas.vcf");
  WriteBytes(other,
             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:B;;;;\r\nTEL;TYPE=CELL:1\r\n"
             "EMAIL;TYPE=INTERNET:b@example.hu\r\nADR;TYPE=HOME:;;Fő utca 1;Pécs;;7621;\r\n"
             "UID:x\r\nEND:VCARD\r\n");
  for (const std::string& path : {made, other}) {
    const auto edit = RunCli(
        {"edit", path, "1", "--email", email, "--utca", utca, "--varos", varos, "--tel", tel});
    ASSERT_EQ(edit.status, 0) << path << ": " << edit.err;
    const std::string saved = ReadBytes(path);
    const std::string unfolded = [&] {
      std::string text = saved;
      for (std::size_t at; (at = text.find("\r\n ")) != std::string::npos;) text.erase(at, 3);
      return text;
    }();
    for (const std::string& value : {email, utca, varos, tel}) {
      EXPECT_NE(unfolded.find(value), std::string::npos) << value << " in " << path << ":\n"
                                                         << saved;
    }
    const auto dump = RunCli({"dump", path});
    ASSERT_EQ(dump.status, 0) << dump.err;
    for (const std::string& value : {email, utca, varos, tel}) {
      EXPECT_NE(dump.out.find("\"" + value + "\""), std::string::npos) << value << ":\n"
                                                                       << dump.out;
    }
  }
  // The other program's parameters stay on the rewritten properties.
  const std::string saved = ReadBytes(other);
  for (const char* start : {"EMAIL;TYPE=INTERNET:abc", "TEL;TYPE=CELL:+36", "ADR;TYPE=HOME:;;"}) {
    EXPECT_NE(saved.find(start), std::string::npos) << start << ":\n" << saved;
  }
}

// What a CardDAV server does to a property it does not know: reads its value as text and writes it
// escaped again (';' and ',' escaped, a line break as "\n").
std::string RewrittenAsText(const std::string& card, std::string_view property) {
  const std::size_t start = card.find(std::string(property) + ":");
  if (start == std::string::npos) return card;
  const std::size_t value = start + property.size() + 1;
  const std::size_t end = card.find("\r\n", value);
  std::string text;
  AppendEscaped(text, Unescaped(card.substr(value, end - value)));
  return card.substr(0, value) + text + card.substr(end);
}

TEST(CliVCardBookEdit, TheExactAddressSurvivesAServerThatRewritesItAsText) {
  ScratchDir dir;
  // As the program wrote it before, then rewritten by a server; and as it writes it now.
  const std::string old_form = dir.File("regi.vcf");
  WriteBytes(old_form, RewrittenAsText("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kiss;;;;\r\n"
                                       "ADR:;;Fő tér 12;Budapest;;;Hungary\r\n"
                                       "X-CIMTEKERCS-CIM:Fő tér;12;Magyarország\r\nUID:r\r\n"
                                       "END:VCARD\r\n",
                                       "X-CIMTEKERCS-CIM"));
  ASSERT_NE(ReadBytes(old_form).find("Fő tér\\;12\\;Magyarország"), std::string::npos);
  const std::string new_form = dir.File("uj.vcf");
  ASSERT_EQ(RunCli({"add", new_form, "--vnev", "Kiss", "--utca", "Fő tér 12; B", "--hazsz", "",
                    "--varos", "Budapest", "--orszag", "Hungary"})
                .status,
            0);
  const std::string written = ReadBytes(new_form);
  ASSERT_NE(written.find("X-CIMTEKERCS-CIM:"), std::string::npos) << written;
  EXPECT_EQ(RewrittenAsText(written, "X-CIMTEKERCS-CIM"), written) << "a rewrite changed it";

  const struct {
    std::string path;
    std::string utca, hazsz, orszag;
  } cases[] = {{old_form, "Fő tér", "12", "Magyarország"},
               {new_form, "Fő tér 12; B", "", "Hungary"}};
  for (const auto& c : cases) {
    const auto dump = RunCli({"dump", c.path});
    ASSERT_EQ(dump.status, 0) << dump.err;
    for (const std::string& field : {R"("utca":")" + c.utca + '"', R"("hazsz":")" + c.hazsz + '"',
                                     R"("orszag":")" + c.orszag + '"'}) {
      EXPECT_NE(dump.out.find(field), std::string::npos) << field << " in " << dump.out;
    }
    // An edit of the address writes it from the whole texts.
    ASSERT_EQ(RunCli({"edit", c.path, "1", "--varos", "Szeged"}).status, 0);
    const auto again = RunCli({"dump", c.path});
    EXPECT_NE(again.out.find(R"("hazsz":")" + c.hazsz + '"'), std::string::npos) << again.out;
    EXPECT_NE(again.out.find(R"("orszag":")" + c.orszag + '"'), std::string::npos) << again.out;
  }
  // The changed card holds the house number and the country, the exact address in the new form.
  const std::string changed = ReadBytes(old_form);
  EXPECT_NE(changed.find("ADR:;;Fő tér 12;Szeged;;;Magyarország\r\n"
                         "X-CIMTEKERCS-CIM:Fő tér\\n12\\nMagyarország\r\n"),
            std::string::npos)
      << changed;
}

}  // namespace
}  // namespace cimtekercs::interchange
