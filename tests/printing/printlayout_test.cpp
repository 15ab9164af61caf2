/*
 * Tests the print layout: how a record becomes its two fixed-column text lines, how a line wider
 * than the page is broken, and how PrintBook drives a canvas through headers, record rows, page
 * breaks, font fitting and progress callbacks. Helpers build records from UTF-8 field texts
 * converted with ansitext::FromUtf8. Columns builds each expected line from a map of start column
 * to text, so a case states only where its texts begin. The layout tests draw on a RecordingCanvas
 * and compare its log of "begin", "font", "text", "line", "page" and "end" entries and its list of
 * drawn texts against positions derived from the canvas's font heights.
 */
#include "printing/printlayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "phonebook/ansitext.h"
#include "phonebook/filerecordsource.h"
#include "tests/phonebook/test_support.h"
#include "tests/printing/recording_canvas.h"

namespace cimtekercs {
namespace {

using printlayout::PrintBook;
using testing::RecordingCanvas;

// A line of `length` blanks with UTF-8 texts placed at 1-based character columns.
std::string Columns(std::size_t length, const std::map<std::size_t, std::string>& texts) {
  // The line starts as `length` blanks. Each text is converted to record bytes before it is
  // placed, so a column counts bytes of the record encoding and not UTF-8 bytes.
  std::string line(length, ' ');
  for (const auto& [column, text] : texts) {
    const std::string bytes = ansitext::FromUtf8(text);
    line.replace(column - 1, bytes.size(), bytes);
  }
  return line.substr(0, length);
}

// Every field defaults to empty, so a case names only the fields it needs with designated
// initializers.
struct Fields {
  std::string enev{}, vnev{}, knev{}, varos{}, irsz{}, utca{}, hazsz{};
  std::string tel1{}, tel2{}, tel3{}, email1{}, email2{}, web1{}, web2{};
};

// The record starts zeroed, so any field whose text is empty is still stored through Store. The
// numbered fields go to slots: tel1 to tel3 fill tel[0] to tel[2], and email and web fill their
// slots 0 and 1.
TAdatlap Record(const Fields& f) {
  TAdatlap r = TAdatlap::Zeroed();
  const auto store = [](auto& field, const std::string& utf8) {
    field.Store(ansitext::FromUtf8(utf8));
  };
  store(r.enev, f.enev);
  store(r.vnev, f.vnev);
  store(r.knev, f.knev);
  store(r.varos, f.varos);
  store(r.irsz, f.irsz);
  store(r.utca, f.utca);
  store(r.hazsz, f.hazsz);
  store(r.tel[0], f.tel1);
  store(r.tel[1], f.tel2);
  store(r.tel[2], f.tel3);
  store(r.email[0], f.email1);
  store(r.email[1], f.email2);
  store(r.web[0], f.web1);
  store(r.web[1], f.web2);
  return r;
}

// Each record holds only a vnev of "P0", "P1" and so on. The tests that use it care only about
// counts and positions.
RecordStore Numbered(std::size_t n) {
  RecordStore store;
  for (std::size_t i = 0; i < n; ++i) {
    store.AppendZeroed().vnev.Store("P" + std::to_string(i));
  }
  return store;
}

// The heading columns 1, 39, 60, 65 and 86 are the ones RecordLine1 uses for a record with a
// four-character postal code. Only the first 16 bytes of the credit line are checked.
TEST(PrintLines, HeadingsStandOverTheirColumns) {
  EXPECT_EQ(printlayout::HeadingLine(),
            Columns(90, {{1, "Név"}, {39, "Város"}, {60, "Irsz"}, {65, "Utca"}, {86, "Házsz"}}));
  EXPECT_EQ(printlayout::kCreditLine.substr(0, 16), ansitext::FromUtf8("Címtekercs v0.4 "));
}

struct Line1Case {
  const char* what;
  Fields fields;
  std::map<std::size_t, std::string> columns;
};

TEST(PrintLines, RecordLine1) {
  // Traced rules: the prefix is cut to 3 characters and then trimmed, and a prefix that trims to
  // nothing adds no blank ("  ifj." gives "  i" and then "i"). Each name is cut to 15 and then
  // trimmed ("Szentgyörgyi Kis Margit" gives "Szentgyörgyi Ki"). Town and street are cut to 20.
  // The street starts one column after the postal code, at 60 + 4 + 1 = 65, or at 63 for "76" and
  // 61 for none. The house number starts 21 columns after the street and is printed untrimmed.
  const Line1Case cases[] = {
      {"every column",
       {.enev = "dr.",
        .vnev = "Kovács",
        .knev = "Péter",
        .varos = "Budapest",
        .irsz = "1111",
        .utca = "Fő utca",
        .hazsz = "12"},
       {{1, "dr. Kovács Péter"}, {39, "Budapest"}, {60, "1111"}, {65, "Fő utca"}, {86, "12"}}},
      {"long prefix gives its first three",
       {.enev = "prof.", .vnev = "Kiss", .knev = "Ede"},
       {{1, "pro Kiss Ede"}}},
      {"no prefix, no blank", {.vnev = "Kiss", .knev = "Ede"}, {{1, "Kiss Ede"}}},
      {"prefix cut first, then trimmed", {.enev = "  ifj.", .vnev = "Kiss"}, {{1, "i Kiss"}}},
      {"blank prefix contributes nothing", {.enev = "   x", .vnev = "Kiss"}, {{1, "Kiss"}}},
      {"names cut to 15 characters (bytes)",
       {.enev = "id.", .vnev = "Szentgyörgyi Kis Margit", .knev = "Zyxwvutsrqponmlkjihg"},
       {{1, "id. Szentgyörgyi Ki Zyxwvutsrqponml"}}},
      {"name cut, then trimmed",
       {.vnev = "Nagy-Kovács    Anna", .knev = " Ede "},
       {{1, "Nagy-Kovács Ede"}}},
      {"town and street cut to 20",
       {.varos = "Hódmezővásárhely-Kutas",
        .irsz = "6800",
        .utca = "Bajcsy-Zsilinszky Endre út",
        .hazsz = "100"},
       {{39, "Hódmezővásárhely-Kut"}, {60, "6800"}, {65, "Bajcsy-Zsilinszky En"}, {86, "100"}}},
      {"short postal code shifts the street left",
       {.varos = "Pécs", .irsz = "76", .utca = "Király u.", .hazsz = "5"},
       {{39, "Pécs"}, {60, "76"}, {63, "Király u."}, {84, "5"}}},
      {"no postal code", {.irsz = "", .utca = "Fő tér", .hazsz = "1"}, {{61, "Fő tér"}, {82, "1"}}},
      {"controls and blanks trimmed from town and street",
       {.varos = "\t Pécs \r", .irsz = "7621", .utca = "\x01Király"},
       {{39, "Pécs"}, {60, "7621"}, {65, "Király"}}},
      {"house number as stored", {.irsz = "1111", .hazsz = " 7"}, {{60, "1111"}, {86, " 7"}}},
      {"uncommitted record", {}, {}},
  };
  // SCOPED_TRACE tags each failure with the case name, so one loop can check every case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string line = printlayout::RecordLine1(Record(c.fields));
    EXPECT_EQ(line, Columns(90, c.columns));
  }
}

struct Line2Case {
  const char* what;
  Fields fields;
  std::size_t length;
  std::map<std::size_t, std::string> columns;
};

TEST(PrintLines, RecordLine2) {
  const std::string web40 = "http://www.nagyon-hosszu-cim.example.hu/x";
  // Traced layout: "Tel:" is at column 1, followed by slot 1 and slot 2 separated by blanks,
  // uncut. " eMail: " starts at 38, so the address starts at 46. " WEB: " starts at 68 and the
  // address at 74, cut to 27 characters. The line is 73 plus the web length, for example 73 + 12 =
  // 85. With "  123  " and " 456 ", the blanks before 123 stay and those after it and around 456
  // go.
  const Line2Case cases[] = {
      {"every part",
       {.tel1 = "06 1 234 5678",
        .tel2 = "+36 30 123 4567",
        .email1 = "kiss@pelda.hu",
        .web1 = "www.pelda.hu"},
       73 + 12,
       {{1, "Tel: 06 1 234 5678 +36 30 123 4567"},
        {38, " eMail: kiss@pelda.hu"},
        {68, " WEB: www.pelda.hu"}}},
      {"no telephone: Tel: and blanks to 37",
       {},
       73,
       {{1, "Tel:"}, {38, " eMail: "}, {68, " WEB: "}}},
      {"empty first slot, second printed", {.tel2 = "123"}, 73, {{1, "Tel: 123"}}},
      {"inner blanks of slot 1 kept",
       {.tel1 = "  123  ", .tel2 = " 456 "},
       73,
       {{1, "Tel:   123 456"}}},
      {"a full slot 1 is not cut", {.tel1 = "123456789012345"}, 73, {{1, "Tel: 123456789012345"}}},
      {"web cut to 27", {.web1 = web40}, 100, {{74, web40.substr(0, 27)}}},
      {"web and e-mail trimmed",
       {.email1 = "\t a@b.hu ", .web1 = "  x.hu  "},
       73 + 4,
       {{46, "a@b.hu"}, {74, "x.hu"}}},
      {"later slots are not printed",
       {.tel1 = "1", .tel3 = "3", .email2 = "c@d.hu", .web2 = "w2.hu"},
       73,
       {{1, "Tel: 1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // emplace never replaces an existing key, so a case's own texts at columns 1, 38 or 68 win
    // over these labels, which only fill what the case leaves out.
    auto columns = c.columns;
    columns.emplace(1, "Tel:");
    columns.emplace(38, " eMail: ");
    columns.emplace(68, " WEB: ");
    EXPECT_EQ(printlayout::RecordLine2(Record(c.fields)), Columns(c.length, columns));
  }
}

// A vCard book's record: the fields hold their cuts, the extras the whole texts.
struct WholeRecord {
  TAdatlap record;
  // The whole list pairs a field id with its full text; ids such as kFieldTel + 1 reach the second
  // slot.
  TExtras extras;
};

// The record still gets the cut that Store keeps, and the extras carry the full text beside it.
WholeRecord WithWhole(Fields fields, const std::vector<TWholeText>& whole) {
  WholeRecord person{Record(fields), {}};
  person.extras.whole = whole;
  return person;
}

// Letters cycles a to z from `first`, giving blank-free words of an exact length.
std::string Letters(std::size_t n, char first = 'a') {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += static_cast<char>(first + i % 26);
  return text;
}

const std::string kLongEmail = Letters(88) + "@example.hu";  // 99 characters, no blank

TEST(PrintLines, AVCardBooksRecordPrintsTheWholeTextsItsFieldsHoldCut) {
  const std::string tel1 = "+36 1 234 5678 / 123";    // 20 characters: the record holds 15
  const std::string tel2 = "+36 30 765 4321 mell. 9";  // 23
  const std::string web = "https://www." + Letters(40) + ".hu";
  struct Case {
    const char* what;
    WholeRecord person;
    std::string line1, line2;  // record bytes
  };
  // Whole telephones make the telephone part 5 + 20 + 1 + 23 = 49 columns instead of 37. The
  // e-mail and web labels follow at the same distances, giving 49 + 36 = 85. A whole postal code
  // of 8 characters moves the street to 60 + 8 + 1 = 69 and the house number to 90, and the line
  // grows from 90 to 95. Names, town, street and web keep their usual cuts even with a whole text.
  // A whole text whose cut no longer matches its field is ignored.
  const Case cases[] = {
      {"a long e-mail whole, what follows it moved right",
       WithWhole({.vnev = "Kiss", .email1 = kLongEmail, .web1 = "x.hu"},
                 {{kFieldEmail, kLongEmail}}),
       Columns(90, {{1, "Kiss"}}),
       Columns(45, {{1, "Tel:"}, {38, " eMail: "}}) + kLongEmail + "   WEB: x.hu"},
      {"both numbers whole",
       WithWhole({.tel1 = tel1, .tel2 = tel2}, {{kFieldTel, tel1}, {kFieldTel + 1, tel2}}),
       std::string(90, ' '),
       "Tel: " + tel1 + " " + tel2 + Columns(36, {{1, " eMail: "}, {31, " WEB: "}})},
      {"postal code and house number whole",
       WithWhole({.varos = "London", .irsz = "SW1A 1AA", .utca = "Downing St", .hazsz = "10/B"},
                 {{/*irsz*/ 6, "SW1A 1AA"}, {kFieldHazsz, "10/B"}}),
       Columns(95, {{39, "London"}, {60, "SW1A 1AA"}, {69, "Downing St"}, {90, "10/B"}}),
       Columns(73, {{1, "Tel:"}, {38, " eMail: "}, {68, " WEB: "}})},
      {"names, town, street and web keep their columns' cuts",
       WithWhole({.vnev = std::string(50, 'V'),
                  .varos = "Hódmezővásárhely-Kutas-Szikáncs",
                  .utca = "Bajcsy-Zsilinszky Endre út és környéke",
                  .web1 = web},
                 {{kFieldVnev, std::string(50, 'V')},
                  {/*varos*/ 5, "Hódmezővásárhely-Kutas-Szikáncs"},
                  {kFieldUtca, "Bajcsy-Zsilinszky Endre út és környéke"},
                  {kFieldWeb, web}}),
       Columns(90, {{1, std::string(15, 'V')}, {39, "Hódmezővásárhely-Kut"},
                    {61, "Bajcsy-Zsilinszky En"}}),
       Columns(100, {{1, "Tel:"}, {38, " eMail: "}, {68, " WEB: " + web.substr(0, 27)}})},
      {"a whole text the record no longer holds the cut of is not printed",
       WithWhole({.email1 = "uj@pelda.hu"}, {{kFieldEmail, kLongEmail}}),
       std::string(90, ' '),
       Columns(73, {{1, "Tel:"}, {38, " eMail: uj@pelda.hu"}, {68, " WEB: "}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Passing the extras is what lets the whole texts replace the stored cuts.
    EXPECT_EQ(printlayout::RecordLine1(c.person.record, &c.person.extras), c.line1);
    EXPECT_EQ(printlayout::RecordLine2(c.person.record, &c.person.extras), c.line2);
    // Without its extras the record prints its cuts, as a .cir book's.
    EXPECT_EQ(printlayout::RecordLine2(c.person.record, nullptr),
              printlayout::RecordLine2(c.person.record));
  }
}

// PageLines breaks a line longer than 100 characters after a blank and drops the blanks at the
// break. A word with no blank inside the first 100 is cut at 100. A line of 100 or fewer stays
// exactly as given, including trailing blanks. In the second case the first part is 6 + 31 + 7 =
// 44 characters, the 99-character e-mail fits on its own line, and "WEB: x.hu" loses its leading
// blanks. A newline counts as a blank, so 60 + 1 + 60 splits into two lines of 60.
TEST(PrintLines, ALineLongerThanThePageIsBrokenAfterABlank) {
  const std::string word100 = Letters(100), word101 = Letters(101);
  struct Case {
    const char* what;
    std::string line;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a line that fits stays as it is, blanks and all",
       "  x" + std::string(97, ' '),
       {"  x" + std::string(97, ' ')}},
      {"broken after the last blank that leaves a part that fits",
       "Tel: 1" + std::string(31, ' ') + " eMail: " + kLongEmail + "   WEB: x.hu",
       {"Tel: 1" + std::string(31, ' ') + " eMail:", kLongEmail, "WEB: x.hu"}},
      {"a blank right after a full line", word100 + " tail", {word100, "tail"}},
      {"a word longer than a line is cut", word101 + " z", {word100, Letters(101).substr(100) + " z"}},
      {"leading blanks kept, a first word too long cut",
       "   " + word101,
       {"   " + word101.substr(0, 97), word101.substr(97)}},
      {"any control byte is a blank", Letters(60) + "\n" + Letters(60), {Letters(60), Letters(60)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(printlayout::PageLines(c.line), c.lines);
  }
}

// The credit line is centred at (4800 - 2001) / 2 = 1399 at y 115. The headings are at 115, 185.
// The thick rule is at 178 and the thin rules at 245 and 255. A null source and an empty store
// must give the same single page.
TEST(PrintBookLayout, EmptyListPrintsOnePageWithTheWholeHeader) {
  const std::vector<std::string> expected = {
      "begin Címtekercs - /home/anna/ismerosok.cir",
      "font Arial 14 bold italic",
      "text 1399 115",
      "line 0 178 4800 178 pen 7",
      "font Courier New 10 bold",
      "text 115 185",
      "line 0 245 4800 245 pen 1",
      "line 0 255 4800 255 pen 1",
      "end",
  };
  const RecordStore empty;
  // The cast gives the braced list a single element type, so that nullptr and a store pointer can
  // be looped over together.
  for (const RecordStore* records : {static_cast<const RecordStore*>(nullptr), &empty}) {
    RecordingCanvas canvas;
    const auto summary = PrintBook(canvas, records, "/home/anna/ismerosok.cir");
    EXPECT_EQ(canvas.log, expected);
    EXPECT_EQ(summary.pages, 1);
    EXPECT_EQ(summary.records, 0u);
    EXPECT_EQ(canvas.pen, 1);
    ASSERT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[0].bytes, printlayout::kCreditLine);
    EXPECT_EQ(canvas.texts[1].bytes, printlayout::HeadingLine());
  }
}

// An empty path leaves the title prefix with its trailing blank.
TEST(PrintBookLayout, BookWithoutFileHasTheBareTitle) {
  RecordingCanvas canvas;
  PrintBook(canvas, nullptr, "");
  EXPECT_EQ(canvas.log.front(), "begin Címtekercs - ");
}

// x is (page width - text width) / 2 with integer division. For example, (4800 - 2001) / 2 = 1399,
// (4961 - 2000) / 2 = 1480, and (1201 - 1200) / 2 = 0.
TEST(PrintBookLayout, CreditLineIsCentredRoundingTowardZero) {
  struct Case {
    int page_width, text_width, x;
  };
  for (const Case c : {Case{4800, 2001, 1399}, Case{4800, 2000, 1400}, Case{4961, 2000, 1480},
                       Case{1201, 1200, 0}}) {
    RecordingCanvas canvas;
    canvas.width = c.page_width;
    canvas.credit_width = c.text_width;
    PrintBook(canvas, nullptr, "");
    EXPECT_EQ(canvas.texts.at(0).x, c.x) << c.page_width << " " << c.text_width;
    EXPECT_EQ(canvas.texts.at(0).y, 115);
  }
}

// The thick rule is drawn with a wider pen: 3 gives 9 here, where the default 1 gave 7. The thin
// rules use the caller's pen, and the pen is set back to 3 at the end.
TEST(PrintBookLayout, ThickRulePenIsWidenedAndGivenBack) {
  RecordingCanvas canvas;
  canvas.pen = 3;
  RecordStore records = Numbered(1);
  PrintBook(canvas, &records, "");
  EXPECT_EQ(canvas.log[3], "line 0 178 4800 178 pen 9");
  EXPECT_EQ(canvas.log[6], "line 0 245 4800 245 pen 3");
  EXPECT_EQ(canvas.log[7], "line 0 255 4800 255 pen 3");
  EXPECT_EQ(canvas.pen, 3);
}

// Every text lies inside the printable width of the paper, on A4 and Letter at any resolution and
// inside any printer margins: a size that does not fit is made smaller, never a line cut. The
// fixed-pitch record font is 0.6 em a character: 10 points at 600 dpi are 50 units.
TEST(PrintBookLayout, EveryTextStaysInsideThePrintableWidth) {
  struct Case {
    const char* paper;
    int dpi, width, credit_width;
    int credit_points, record_points;
  };
  // Traced at 0.6 em a character: a 100-character line at 10 points and 600 dpi ends at 115 +
  // 5000, past 4961, while 9 points ends at 115 + 4500 = 4615. With half-inch margins, 4615 passes
  // 4361, so 8 points are used. At 300 dpi, 10 points end at 115 + 2500 = 2615, which fits 4800
  // but not 2550.
  const Case cases[] = {
      {"wide enough", 300, 4800, 2001, 14, 10},
      {"A4, 600 dpi", 600, 4961, 2001, 14, 9},  // 10 points would end at 115 + 5000
      {"Letter, 600 dpi", 600, 5100, 2001, 14, 9},
      {"A4, 600 dpi, 1/4 inch margins", 600, 4661, 2001, 14, 9},
      {"A4, 600 dpi, 1/2 inch margins", 600, 4361, 2001, 14, 8},
      {"Letter, 300 dpi", 300, 2550, 2001, 14, 9},
      {"a narrow strip", 300, 1000, 1201, 11, 3},
  };
  RecordStore records;
  records.AppendZeroed() = Record({.enev = "dr.",
                                   .vnev = std::string(40, 'V'),
                                   .knev = std::string(40, 'K'),
                                   .varos = std::string(20, 'T'),
                                   .irsz = "1234",
                                   .utca = std::string(32, 'U'),
                                   .hazsz = "12A",
                                   .tel1 = std::string(15, '1'),
                                   .tel2 = std::string(15, '2'),
                                   .email1 = std::string(20, 'e'),
                                   .web1 = std::string(40, 'w')});
  ASSERT_EQ(printlayout::RecordLine2(records[0]).size(), 100u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    RecordingCanvas canvas;
    canvas.dpi = c.dpi;
    canvas.width = c.width;
    canvas.height = 7000;
    canvas.credit_width = c.credit_width;
    PrintBook(canvas, &records, "");

    // Four texts in total, namely the credit line, the headings and two record lines, show that no
    // line was broken.
    ASSERT_EQ(canvas.texts.size(), 4u);
    EXPECT_EQ(canvas.texts[0].font, (PrintFont{"Arial", c.credit_points, true, true}));
    for (const auto& text : canvas.texts) {
      // The address comparison skips the credit text, whose font is checked on its own above.
      if (&text != &canvas.texts[0]) {
        EXPECT_EQ(text.font, (PrintFont{"Courier New", c.record_points, true, false}));
      }
      EXPECT_GE(text.x, 0) << text.bytes;
      EXPECT_LE(text.x + text.width, c.width) << text.bytes;
    }
    // The lines themselves are whole, at the layout's places for the font's height.
    EXPECT_EQ(canvas.texts[1].bytes, printlayout::HeadingLine());
    EXPECT_EQ(canvas.texts[3].bytes, printlayout::RecordLine2(records[0]));
    EXPECT_EQ(canvas.texts[2].x, 115);
    // The expected line height is 50 units at 10 points, scaled by points / 10. The second line
    // sits that height plus 4 below the first.
    const int line_height = 50 * c.record_points / 10;
    EXPECT_EQ(canvas.texts[3].y, canvas.texts[2].y + line_height + 4);

    // What a caller measuring the page ahead is told.
    RecordingCanvas measured = canvas;
    const printlayout::PageFonts fonts = printlayout::FitFonts(measured);
    EXPECT_EQ(fonts.credit.points, c.credit_points);
    EXPECT_EQ(fonts.record.points, c.record_points);
  }
}

// Splits the log into pages; each page's header is what precedes its first record line.
std::vector<std::vector<std::string>> PageHeaders(const RecordingCanvas& canvas) {
  std::vector<std::vector<std::string>> headers(1);
  int texts_on_page = 0;
  for (const auto& entry : canvas.log) {
    if (entry == "page") {
      headers.emplace_back();
      texts_on_page = 0;
      continue;
    }
    if (entry.starts_with("begin") || entry == "end") continue;
    if (entry.starts_with("text") && ++texts_on_page > 2) continue;
    if (texts_on_page <= 2) headers.back().push_back(entry);
  }
  return headers;
}

// Traced: headings at 115 + 60 + 10 = 185, and the first record at 115 + 60 + 50 + 50 = 275.
// Records are 2 * 50 + 34 = 134 apart, and a record's second line is 50 + 4 = 54 below its first.
// A record starts only below 6600 - 230 = 6370, and 275 + 134k < 6370 holds for k up to 45, giving
// 46 a page. So 100 records split as 46, 46 and 8.
TEST(PrintBookLayout, FortySixRecordsAPageUnderEqualHeaders) {
  RecordingCanvas canvas;  // W 4800, H 6600, hA 60, hC 50
  const RecordStore records = Numbered(100);
  const auto summary = PrintBook(canvas, &records, "b.cir");
  EXPECT_EQ(summary.pages, 3);
  EXPECT_EQ(summary.records, 100u);

  const auto headers = PageHeaders(canvas);
  ASSERT_EQ(headers.size(), 3u);
  EXPECT_EQ(headers[1], headers[0]);
  EXPECT_EQ(headers[2], headers[0]);
  EXPECT_EQ(canvas.log.back(), "end");

  std::vector<int> per_page(3, 0);
  std::size_t record = 0;
  for (std::size_t i = 0; i < canvas.texts.size(); ++i) {
    const auto& t = canvas.texts[i];
    // The two texts of each record are drawn one after the other, so the second is taken right
    // after the first.
    if (t.y <= 185) continue;  // credit line and headings
    ASSERT_LT(i + 1, canvas.texts.size());
    const auto& second = canvas.texts[++i];
    const int k = per_page[t.page]++;
    SCOPED_TRACE("record " + std::to_string(record));
    EXPECT_EQ(t.x, 115);
    EXPECT_EQ(t.y, 275 + 134 * k);
    EXPECT_EQ(second.x, 115);
    EXPECT_EQ(second.y, t.y + 54);
    EXPECT_EQ(second.page, t.page);
    EXPECT_EQ(t.bytes, printlayout::RecordLine1(records[record]));
    EXPECT_EQ(second.bytes, printlayout::RecordLine2(records[record]));
    ++record;
  }
  EXPECT_EQ(record, 100u);
  EXPECT_EQ(per_page, (std::vector<int>{46, 46, 8}));
}

// Records start at 275, 409, 543, ... on a page of height H while the start is below H - 230.
TEST(PrintBookLayout, PageBreakBeforeARecordStartingAtTheLimit) {
  struct Case {
    int height;
    std::vector<int> per_page;
  };
  const Case cases[] = {
      {773, {2, 1}},  // the third would start at 543 = H - 230: next page, under a full header
      {774, {3}},     // 543 < 544: printed whole, its second line past the limit
      {506, {1, 1, 1}},
  };
  // For a height of 506 the limit is 276, so only the record at 275 fits on each page, and three
  // records take three pages.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    RecordingCanvas canvas;
    canvas.height = c.height;
    const RecordStore records = Numbered(3);
    const auto summary = PrintBook(canvas, &records, "");
    // canvas.page holds the last page's index, so adding one counts the pages.
    std::vector<int> per_page(static_cast<std::size_t>(canvas.page) + 1, 0);
    for (const auto& t : canvas.texts) {
      if (t.y > 185) ++per_page[static_cast<std::size_t>(t.page)];
    }
    for (int& n : per_page) n /= 2;  // two lines a record
    EXPECT_EQ(per_page, c.per_page);
    EXPECT_EQ(summary.pages, static_cast<int>(c.per_page.size()));
    EXPECT_EQ(summary.records, 3u);
    const auto headers = PageHeaders(canvas);
    for (const auto& header : headers) EXPECT_EQ(header, headers[0]);
  }
}

// At each of these heights the limit H - 230 is at or above no start of 275. The job prints one
// header page and ends, instead of starting page after page for a record that cannot fit.
TEST(PrintBookLayout, PageTooShortForOneRecordEndsTheJobAfterIt) {
  for (const int height : {505, 300, 0}) {  // first record at 275 >= H - 230
    SCOPED_TRACE(height);
    RecordingCanvas canvas;
    canvas.height = height;
    const RecordStore records = Numbered(5);
    const auto summary = PrintBook(canvas, &records, "");
    EXPECT_EQ(summary.pages, 1);
    EXPECT_EQ(summary.records, 0u);
    EXPECT_EQ(canvas.texts.size(), 2u);  // credit line and headings
    EXPECT_EQ(canvas.log.back(), "end");
    EXPECT_EQ(std::count(canvas.log.begin(), canvas.log.end(), "page"), 0);
  }
}

// A zeroed record prints 90 blanks and a second line that holds only its three labels.
TEST(PrintBookLayout, UncommittedRecordPrintsAsEmptyFields) {
  RecordStore records;
  records.AppendZeroed();
  RecordingCanvas canvas;
  PrintBook(canvas, &records, "");
  ASSERT_EQ(canvas.texts.size(), 4u);
  EXPECT_EQ(canvas.texts[2].bytes, std::string(90, ' '));
  EXPECT_EQ(canvas.texts[3].bytes, Columns(73, {{1, "Tel:"}, {38, " eMail: "}, {68, " WEB: "}}));
}

TEST(PrintBookLayout, ABookReadFromItsFileBlockByBlockPrintsAsTheLoadedOne) {
  const RecordStore records = Numbered(700);  // several reading blocks
  std::vector<TAdatlap> people;
  for (std::size_t i = 0; i < records.Size(); ++i) people.push_back(records[i]);
  testing::ScratchDir dir;
  testing::WriteBytes(dir.File("b.cir"), testing::BookBytes(people));
  // The same records are read back through FileRecordSource, so printing from a file must match
  // printing from memory in every log entry, text and height.
  const RecordFile file = RecordFile::OpenForReading(dir.File("b.cir"));

  RecordingCanvas loaded, streamed;
  const auto from_store = PrintBook(loaded, &records, "b.cir");
  const auto from_file = PrintBook(streamed, FileRecordSource(file), "b.cir");
  EXPECT_EQ(streamed.log, loaded.log);
  ASSERT_EQ(streamed.texts.size(), loaded.texts.size());
  for (std::size_t i = 0; i < loaded.texts.size(); ++i) {
    EXPECT_EQ(streamed.texts[i].bytes, loaded.texts[i].bytes) << i;
    EXPECT_EQ(streamed.texts[i].y, loaded.texts[i].y) << i;
  }
  EXPECT_EQ(from_file.pages, from_store.pages);
  EXPECT_EQ(from_file.records, 700u);
}

// The callback gets (records printed, total) before each new page and once at the end. Returning
// false stops the job before the next page. Here the call with 92 returns false, so the job closes
// with two pages, 92 records and a single "page" entry.
TEST(PrintBookLayout, ProgressComesBeforeEachNewPageAndCanEndTheJob) {
  const RecordStore records = Numbered(100);  // 46 records a page
  std::vector<std::pair<std::size_t, std::size_t>> told;
  RecordingCanvas whole;
  const auto all = PrintBook(whole, StoreRecordSource(records), "", [&](std::size_t n, std::size_t of) {
    told.emplace_back(n, of);
    return true;
  });
  EXPECT_FALSE(all.stopped);
  EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::size_t>>{{46, 100}, {92, 100}, {100, 100}}));

  // Stopped before the third page: the job ends whole, with the two pages printed.
  RecordingCanvas canvas;
  const auto stopped = PrintBook(canvas, StoreRecordSource(records), "",
                                 [](std::size_t n, std::size_t) { return n < 92; });
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.pages, 2);
  EXPECT_EQ(stopped.records, 92u);
  EXPECT_EQ(std::count(canvas.log.begin(), canvas.log.end(), "page"), 1);
  EXPECT_EQ(canvas.log.back(), "end");
}

// A vCard book's records, each with its extras (none where empty).
struct WholeBook {
  RecordStore records;
  ExtrasColumn extras;
  // Only a record with extras gets an entry in the extras column, at the record's own index.
  void Add(const WholeRecord& person) {
    const std::size_t at = records.Size();
    records.AppendZeroed() = person.record;
    if (!person.extras.Empty()) {
      extras.Set(at, std::make_shared<const TExtras>(person.extras), at + 1);
    }
  }
};

// Texts drawn below the headings, page by page.
std::vector<std::vector<RecordingCanvas::Text>> RecordTexts(const RecordingCanvas& canvas) {
  std::vector<std::vector<RecordingCanvas::Text>> pages(static_cast<std::size_t>(canvas.page) + 1);
  for (const auto& t : canvas.texts) {
    if (t.y > 185) pages[static_cast<std::size_t>(t.page)].push_back(t);
  }
  return pages;
}

TEST(PrintBookLayout, ARecordWithALongWholeTextTakesMoreLines) {
  WholeBook book;
  book.Add(WithWhole({.vnev = "Kiss", .email1 = kLongEmail, .web1 = "x.hu"},
                     {{kFieldEmail, kLongEmail}}));
  book.Add(WithWhole({.vnev = "Nagy"}, {}));
  RecordingCanvas canvas;  // hC 50: lines 54 apart, records 134
  const auto summary = PrintBook(canvas, StoreRecordSource(book.records, &book.extras), "");
  EXPECT_EQ(summary.records, 2u);
  const auto pages = RecordTexts(canvas);
  ASSERT_EQ(pages.size(), 1u);
  std::vector<std::pair<int, std::string>> drawn;
  for (const auto& t : pages[0]) {
    EXPECT_EQ(t.x, 115);
    drawn.emplace_back(t.y, t.bytes);
  }
  const std::string tel_part = "Tel:" + std::string(33, ' ') + " eMail:";
  EXPECT_EQ(drawn, (std::vector<std::pair<int, std::string>>{
                       {275, printlayout::RecordLine1(book.records[0])},
                       {329, tel_part},
                       {383, kLongEmail},
                       {437, "WEB: x.hu"},
                       {517, printlayout::RecordLine1(book.records[1])},
                       {571, printlayout::RecordLine2(book.records[1])}}));
}

// A record of four lines must start 108 above the limit H - 230, so that its last line starts no
// lower than a two-line record's second line may.
TEST(PrintBookLayout, ARecordOfMoreLinesGoesToTheNextPageWhenItsLastLineWouldPassTheLimit) {
  struct Case {
    int height;
    std::vector<std::size_t> lines_per_page;
  };
  const Case cases[] = {
      {748, {6}},     // the four-line record starts at 409: 409 + 108 = 517 < 518
      {747, {2, 4}},  // 517 = 517: on the next page, under a full header
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    WholeBook book;
    book.Add(WithWhole({.vnev = "A"}, {}));
    book.Add(WithWhole({.email1 = kLongEmail, .web1 = "x.hu"}, {{kFieldEmail, kLongEmail}}));
    RecordingCanvas canvas;
    canvas.height = c.height;
    const auto summary = PrintBook(canvas, StoreRecordSource(book.records, &book.extras), "");
    EXPECT_EQ(summary.records, 2u);
    const auto pages = RecordTexts(canvas);
    std::vector<std::size_t> per_page;
    for (const auto& page : pages) per_page.push_back(page.size());
    EXPECT_EQ(per_page, c.lines_per_page);
    EXPECT_EQ(pages.back().back().bytes, "WEB: x.hu");
    // The fourth text from the end is the four-line record's first line: 409 when it shares the
    // first page, 275 when it moved to a fresh one.
    EXPECT_EQ(pages.back()[pages.back().size() - 4].y, c.lines_per_page.size() == 1 ? 409 : 275);
    const auto headers = PageHeaders(canvas);
    for (const auto& header : headers) EXPECT_EQ(header, headers[0]);
  }
}

// A record taller than any page prints as far as a fresh page takes it, and the job goes on.
TEST(PrintBookLayout, ARecordTallerThanAPageIsCutAtThePage) {
  std::string huge;
  for (int i = 0; i < 40; ++i) huge += Letters(90) + " ";
  WholeBook book;
  book.Add(WithWhole({.vnev = "A"}, {}));
  book.Add(WithWhole({.hazsz = huge}, {{kFieldHazsz, huge}}));
  book.Add(WithWhole({.vnev = "C"}, {}));
  RecordingCanvas canvas;
  canvas.height = 1000;  // limit 770: lines from 275 while they start below 824
  const auto summary = PrintBook(canvas, StoreRecordSource(book.records, &book.extras), "");
  EXPECT_EQ(summary.records, 3u);
  EXPECT_EQ(summary.pages, 3);
  const auto pages = RecordTexts(canvas);
  ASSERT_EQ(pages.size(), 3u);
  ASSERT_EQ(pages[1].size(), 11u);  // 275, 329, ..., 815
  EXPECT_EQ(pages[1].back().y, 815);
  EXPECT_EQ(pages[2].front().bytes, printlayout::RecordLine1(book.records[2]));
}

}  // namespace
}  // namespace cimtekercs
