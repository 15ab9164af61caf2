// cimtekercs-cli search and detailed, run as a script would run them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "phonebook/ansitext.h"
#include "search/talalat.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs {
namespace {

// Test texts are written in UTF-8 and stored as the records hold them.
std::string Ansi(std::string_view utf8) {
  return ansitext::FromUtf8(utf8);
}

using testing::BookBytes;
using testing::Person;
using testing::ReadBytes;
using testing::RunInChild;
using testing::ScratchDir;
using testing::WriteBytes;

// Holds the exit status and the captured standard output and error of one run of the command line
// tool.
struct CliResult {
  int status;
  std::string out;
  std::string err;
};

class SearchCliTest : public ::testing::Test {
 protected:
  // Every test starts from a freshly written book file in the scratch directory. A test that needs
  // other contents overwrites it after this.
  void SetUp() override { WriteBytes(book_, BookBytes(Records())); }

  // Five records covering the folded and the unfolded accented bytes, empty slots between filled
  // ones, and texts that fill their fields.
  static std::vector<TAdatlap> Records() {
    // The order of the returned records gives the record numbers printed in the first column: this
    // one is 1, full is 2, others is 3, kovacs is 4 and nagy is 5.
    TAdatlap arviz = Person(Ansi("Árvíztűrő"), Ansi("Őrs"));  // Árvíztűrő Őrs
    // Slot numbers in the output count from 1 and include the empty slots. So "06 1 234 5678"
    // prints as Telefon/2 and "06 30 111 2222" prints as Telefon/4.
    StoreSlotList(arviz.tel, {"", "06 1 234 5678", "", "06 30 111 2222"});
    arviz.varos.Store(Ansi("Gyõr"));  // Gyõr: 0xF5 is not folded
    TAdatlap full = Person(std::string(40, 'K'), std::string(40, '\xE9'));
    // Slot index 9 prints as Telefon/10. The value fills the slot, which the whole-field and
    // over-length cases rely on.
    full.tel[9].Store("061234567890123");  // 15 bytes, the last slot
    full.email[4].Store("kovacs@pelda.hu");
    TAdatlap others = Person(Ansi("Àron"), Ansi("Õrs"));  // Àron Õrs: neither is folded
    others.web[2].Store("www.pelda.hu");
    TAdatlap kovacs = Person(Ansi("Kovács"), Ansi("Béla"));
    StoreSlotList(kovacs.tel, {"06 20 999 8888"});
    TAdatlap nagy = Person("Nagy", Ansi("Kovács"));
    return {arviz, full, others, kovacs, nagy};
  }

  // Runs the tool in a child process. The book path goes in right after the command name unless
  // with_book is false, so callers that pass their own path or ask only for help skip it.
  CliResult Run(std::vector<std::string> args, bool with_book = true) {
    // Inserting at begin() + 1 needs at least the command name in args, and every caller passes
    // one.
    if (with_book) args.insert(args.begin() + 1, book_);
    const std::string out = dir_.File("out"), err = dir_.File("err");
    const int status = RunInChild([&] {
      const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      // The child writes its standard output and error into the two files, which are truncated on
      // each run. Status 124 marks a failed open or redirection.
      if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) return 124;
      // The first argument is the tool's path. The pointers into args stay valid because args is
      // not changed again before execv, and the list ends with nullptr as execv requires.
      std::vector<char*> argv{const_cast<char*>(CIMTEKERCS_CLI)};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(CIMTEKERCS_CLI, argv.data());
      // This line runs only when execv returns, so status 125 marks a tool that could not be
      // started.
      return 125;
    });
    // Both files are read only after the child has finished, so they hold its whole output.
    return {status, ReadBytes(out), ReadBytes(err)};
  }

  ScratchDir dir_;
  // This initializer uses dir_, so it needs dir_ to be declared first.
  std::string book_ = dir_.File("book.cir");
};

// The tool prints UTF-8, so the 40 single-byte letters of the full record appear here in their
// UTF-8 form.
const std::string kFullK(40, 'K');
const std::string kFullE = [] {
  std::string s;
  for (int i = 0; i < 40; ++i) s += "é";
  return s;
}();

TEST_F(SearchCliTest, QuickSearchPrintsTheRows) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // By default only the first matching field of a record is printed. For example, "06" in the
  // telephone slots gives record 1 once as Telefon/2, and --all-hits adds Telefon/4. Each word of
  // the text may match on its own, as "kov nagy" shows. "--from last" walks the records backwards,
  // and "--from current --position 5" starts at record 5.
  const Case cases[] = {
      {{"search", "arvizturo"}, "1\tVezetéknév\tÁrvíztűrő\n"},
      // ő and ô from the command line are both the byte 0xF4, which folds to o; Õ (0xD5) does not.
      {{"search", "Ő"}, "1\tKeresztnév\tŐrs\n"},
      {{"search", "Ôrs"}, "1\tKeresztnév\tŐrs\n"},
      {{"search", "ors"}, "1\tKeresztnév\tŐrs\n"},
      {{"search", "Õrs"}, "3\tKeresztnév\tÕrs\n"},
      {{"search", "Àron", "--no-accents"}, "3\tVezetéknév\tÀron\n"},
      {{"search", "KOVÁCS"}, "4\tVezetéknév\tKovács\n5\tKeresztnév\tKovács\n"},
      {{"search", "kov nagy", "--all-hits"},
       "4\tVezetéknév\tKovács\n5\tVezetéknév\tNagy\n5\tKeresztnév\tKovács\n"},
      {{"search", "kov", "--from", "last"}, "5\tKeresztnév\tKovács\n4\tVezetéknév\tKovács\n"},
      {{"search", "kov", "--from", "current", "--position", "5"}, "5\tKeresztnév\tKovács\n"},
      {{"search", "06", "--fields", "tel", "--all-hits"},
       "1\tTelefon/2\t06 1 234 5678\n1\tTelefon/4\t06 30 111 "
       "2222\n2\tTelefon/10\t061234567890123\n4\tTelefon/1\t06 20 999 8888\n"},
      {{"search", "06", "--fields", "tel"},
       "1\tTelefon/2\t06 1 234 5678\n2\tTelefon/10\t061234567890123\n4\tTelefon/1\t06 20 999 "
       "8888\n"},
      {{"search", "061234567890123", "--fields", "tel", "--whole-field"},
       "2\tTelefon/10\t061234567890123\n"},
      {{"search", "kovacs@", "--fields", "varos,email,web"}, "2\temail/5\tkovacs@pelda.hu\n"},
      {{"search", "www gyõ", "--fields", "web,varos", "--all-hits"},
       "1\tVáros\tGyõr\n3\tWEB/3\twww.pelda.hu\n"},
      {{"search", kFullK, "--whole-field"}, "2\tVezetéknév\t" + kFullK + "\n"},
      {{"search", std::string(40, 'e'), "--whole-field"}, "2\tKeresztnév\t" + kFullE + "\n"},
      {{"search", "Kov", "--case-sensitive"}, "4\tVezetéknév\tKovács\n5\tKeresztnév\tKovács\n"},
      {{"search", "kovács", "--no-accents", "--all-hits"},
       "4\tVezetéknév\tKovács\n5\tKeresztnév\tKovács\n"},
  };
  for (const Case& c : cases) {
    const CliResult r = Run(c.args);
    // The command name and the child's standard error identify the failing case.
    EXPECT_EQ(r.status, 0) << c.args[1] << '\n' << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[1];
  }
}

TEST_F(SearchCliTest, DetailedSearchPrintsTheRows) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // The third column joins the surname and the given name with a space. An empty --web next to
  // another field is accepted here, while an empty --vnev alone is bad usage.
  const Case cases[] = {
      {{"detailed", "--vnev", "kov", "--tel", "06"}, "4\tVt\tKovács Béla\n"},
      {{"detailed", "--tel", "06 30"}, "1\tt\tÁrvíztűrő Őrs\n"},
      {{"detailed", "--knev", "ŐRS", "--varos", "gyõr"}, "1\tKV\tÁrvíztűrő Őrs\n"},
      {{"detailed", "--email", "kovacs", "--web", ""}, "2\te\t" + kFullK + " " + kFullE + "\n"},
      {{"detailed", "--vnev", "Kovács", "--whole-field", "--from", "last"}, "4\tV\tKovács Béla\n"},
      {{"detailed", "--knev", "kovacs", "--from", "current", "--position", "2"},
       "5\tK\tNagy Kovács\n"},
  };
  for (const Case& c : cases) {
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.status, 0) << c.args[1] << '\n' << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[1];
  }
}

TEST_F(SearchCliTest, PhoneComparesDigitsAndNamesAddsAFourthField) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // The --names option adds the record's name as a fourth tab-separated column. With --phone, only
  // the digits of the text are compared with the digits of the slots, so "+36-1-234-5678" also
  // finds the longer number of record 2 unless --whole-field is given.
  const Case cases[] = {
      {{"search", "+36-1-234-5678", "--fields", "tel", "--phone"},
       "1\tTelefon/2\t06 1 234 5678\n2\tTelefon/10\t061234567890123\n"},
      {{"search", "+36 1 234 5678", "--fields", "tel", "--phone", "--whole-field"},
       "1\tTelefon/2\t06 1 234 5678\n"},
      {{"search", "30 111", "--fields", "tel", "--phone", "--names"},
       "1\tTelefon/4\t06 30 111 2222\tÁrvíztűrő Őrs\n"},
      // The option compares the telephone slots whatever --fields names; a text without digits
      // finds no number, and the named fields are compared as without it.
      {{"search", "+36-1-234-5678", "--fields", "vnev", "--phone"},
       "1\tTelefon/2\t06 1 234 5678\n2\tTelefon/10\t061234567890123\n"},
      {{"search", "kov", "--phone", "--names"},
       "4\tVezetéknév\tKovács\tKovács Béla\n5\tKeresztnév\tKovács\tNagy Kovács\n"},
      {{"detailed", "--tel", "0620/9998", "--phone", "--names"},
       "4\tt\tKovács Béla\tKovács Béla\n"},
      {{"detailed", "--email", "kovacs", "--names"},
       "2\te\t" + kFullK + " " + kFullE + "\t" + kFullK + " " + kFullE + "\n"},
  };
  for (const Case& c : cases) {
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.status, 0) << c.args[1] << '\n' << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[1];
  }
}

TEST_F(SearchCliTest, NoRowIsStatusOneWithTheMessage) {
  // Each run exits with status 1, prints nothing on standard output and prints the not-found text
  // with a newline on standard error. For example, 41 letters cannot equal a 40-byte field.
  const std::vector<std::vector<std::string>> runs = {
      {"search", "kisnagy"},
      {"search", "aron"},  // À is not folded
      {"search", "àron"},
      {"search", std::string(41, 'K'), "--whole-field"},  // one byte over the field
      {"search", "0612345678901234", "--fields", "tel"},
      {"search", "arvizturo", "--no-accents"},
      {"search", "kov", "--case-sensitive"},
      {"search", "kov", "--from", "current", "--position", "6"},
      {"search", " "},  // only empty words
      {"detailed", "--vnev", "kov", "--tel", "07"},
      {"detailed", "--vnev", "Kov", "--whole-field"},
      // The described rules without --phone: the text as typed.
      {"search", "+36 1 234 5678", "--fields", "tel", "--whole-field"},
      {"detailed", "--tel", "+36 1"},
      {"detailed", "--tel", "06", "--phone"},  // a prefix alone has no digits to find
  };
  for (const auto& args : runs) {
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, 1) << args[1];
    EXPECT_EQ(r.out, "") << args[1];
    EXPECT_EQ(r.err, std::string(kNotFoundText) + "\n") << args[1];
  }
}

TEST_F(SearchCliTest, BadUsageIsStatusTwo) {
  // Missing, empty, unknown or misplaced arguments and options all exit with status 2 before any
  // search. The usage line on standard error names the command that was given.
  const std::vector<std::vector<std::string>> runs = {
      {"search"},
      {"search", "a", "b"},
      {"search", ""},
      {"search", "a", "--fields", "vnev,enev"},
      {"search", "a", "--fields", ""},
      {"search", "a", "--from", "middle"},
      {"search", "a", "--position", "0"},
      {"search", "a", "--position", "x"},
      {"search", "a", "--all-hits=yes"},
      {"detailed"},
      {"detailed", "--vnev", ""},
      {"detailed", "--orszag", "HU"},
      {"detailed", "--vnev", "a", "--all-hits"},
  };
  for (const auto& args : runs) {
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, 2) << args.size() << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage: cimtekercs-cli " + args[0]), std::string::npos) << r.err;
  }
}

TEST_F(SearchCliTest, UnreadableBookIsStatusTwo) {
  // The path is passed by hand because with_book is false, and the named file does not exist.
  const CliResult missing = Run({"search", dir_.File("none.cir"), "a"}, false);
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "File not found.\n");

  // A valid record followed by a partial one makes the whole read fail with status 2 and no
  // output, rather than searching the records read so far.
  WriteBytes(book_, BookBytes({Person("Nagy")}) + "partial record");
  const CliResult partial = Run({"detailed", "--vnev", "nagy"});
  EXPECT_EQ(partial.status, 2);
  EXPECT_EQ(partial.out, "");
  EXPECT_EQ(partial.err, "Read beyond end of file.\n");
}

TEST_F(SearchCliTest, HelpDescribesTheOptions) {
  // Help runs without a book. Both commands must list the shared options, while --fields is
  // checked only for search and --hazsz only for detailed.
  for (const char* command : {"search", "detailed"}) {
    const CliResult r = Run({command, "--help"}, false);
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--case-sensitive", "--no-accents", "--whole-field", "--from",
                               "--position", "--phone", "--names"}) {
      EXPECT_NE(r.out.find(option), std::string::npos) << command << " " << option;
    }
  }
  EXPECT_NE(Run({"search", "--help"}, false).out.find("--fields"), std::string::npos);
  EXPECT_NE(Run({"detailed", "--help"}, false).out.find("--hazsz"), std::string::npos);
}

}  // namespace
}  // namespace cimtekercs
