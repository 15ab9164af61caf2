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
  std::string line(length, ' ');
  for (const auto& [column, text] : texts) {
    const std::string bytes = ansitext::FromUtf8(text);
    line.replace(column - 1, bytes.size(), bytes);
  }
  return line.substr(0, length);
}

struct Fields {
  std::string enev{}, vnev{}, knev{}, varos{}, irsz{}, utca{}, hazsz{};
  std::string tel1{}, tel2{}, tel3{}, email1{}, email2{}, web1{}, web2{};
};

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

RecordStore Numbered(std::size_t n) {
  RecordStore store;
  for (std::size_t i = 0; i < n; ++i) {
    store.AppendZeroed().vnev.Store("P" + std::to_string(i));
  }
  return store;
}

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
    auto columns = c.columns;
    columns.emplace(1, "Tel:");
    columns.emplace(38, " eMail: ");
    columns.emplace(68, " WEB: ");
    EXPECT_EQ(printlayout::RecordLine2(Record(c.fields)), Columns(c.length, columns));
  }
}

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

TEST(PrintBookLayout, BookWithoutFileHasTheBareTitle) {
  RecordingCanvas canvas;
  PrintBook(canvas, nullptr, "");
  EXPECT_EQ(canvas.log.front(), "begin Címtekercs - ");
}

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

    ASSERT_EQ(canvas.texts.size(), 4u);
    EXPECT_EQ(canvas.texts[0].font, (PrintFont{"Arial", c.credit_points, true, true}));
    for (const auto& text : canvas.texts) {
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    RecordingCanvas canvas;
    canvas.height = c.height;
    const RecordStore records = Numbered(3);
    const auto summary = PrintBook(canvas, &records, "");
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

}  // namespace
}  // namespace cimtekercs
