#include "printing/printlayout.h"

#include <utility>

#include "phonebook/ansitext.h"

namespace cimtekercs::printlayout {
namespace {

// The line rules count characters, which are bytes here.

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view FirstN(std::string_view text, std::size_t n) {
  return text.substr(0, n);
}

// Pads, never cuts.
void PadTo(std::string& text, std::size_t n) {
  if (text.size() < n) text.append(n - text.size(), ' ');
}

std::string Padded(std::string_view text, std::size_t n) {
  std::string out(text);
  PadTo(out, n);
  return out;
}

bool Blank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// The bytes a record's field prints: what the record holds, or the whole text (in the record's
// code page) that the record's extras keep for it while the record still holds its cut.
class PrintedTexts {
 public:
  PrintedTexts(const TAdatlap& record, const TExtras* extras) : record_(record) {
    if (extras == nullptr) return;
    for (const TWholeText& whole : extras->whole) {
      if (whole.field >= kFieldCount) continue;
      whole_.emplace_back(whole.field,
                          ansitext::FromUtf8(FieldTextOf(record, extras, whole.field)));
    }
  }

  template <std::size_t N>
  std::string_view Of(const ShortString<N>& field) const {
    if (whole_.empty()) return field.View();
    const auto offset = static_cast<std::size_t>(reinterpret_cast<const char*>(&field) -
                                                 reinterpret_cast<const char*>(&record_));
    const std::uint8_t number = FieldAtOffset(offset);
    for (const auto& [held, text] : whole_) {
      if (held == number) return text;
    }
    return field.View();
  }

 private:
  const TAdatlap& record_;
  std::vector<std::pair<std::uint8_t, std::string>> whole_;
};

constexpr std::size_t kNameColumn = 38;
constexpr std::size_t kTownColumn = 20;
constexpr std::size_t kStreetColumn = 20;
constexpr std::size_t kHouseColumn = 3;
constexpr std::size_t kLine1Width = 90;
constexpr std::size_t kTelColumn = 37;
constexpr std::size_t kEmailColumn = 20;
constexpr std::size_t kNameCut = 15;
constexpr std::size_t kPrefixCut = 3;
constexpr std::size_t kWebCut = 27;
constexpr std::size_t kWidestLine = kPageLineWidth;  // record line 2 with every field full
constexpr int kSmallestPoints = 1;

// Sets `font`, first made smaller while `widest` would pass `room`; the size found stays in `font`
// for the pages after. Returns the width of `widest` as set.
int SetFittingFont(PrintCanvas& canvas, PrintFont& font, std::string_view widest, int room) {
  canvas.SetFont(font);
  int width = canvas.TextWidth(widest);
  while (width > room && font.points > kSmallestPoints) {
    --font.points;
    canvas.SetFont(font);
    width = canvas.TextWidth(widest);
  }
  return width;
}

// Measured on the widest letter, so a stand-in face that is not fixed-pitch still fits.
const std::string& WidestRecordLine() {
  static const std::string line(kWidestLine, 'W');
  return line;
}

// Where the next record goes on the page being printed.
struct PageCursor {
  int y = 0;
  int limit = 0;
  int line_height = 0;
  std::size_t taken = 0;  // records on this page
};

// Draws a page's header; records start below it.
PageCursor StartPage(PrintCanvas& canvas, PageFonts& fonts) {
  const int page_width = canvas.PageWidth();
  const int page_height = canvas.PageHeight();

  const int credit_width = SetFittingFont(canvas, fonts.credit, kCreditLine, page_width);
  canvas.TextOut((page_width - credit_width) / 2, kTopMargin, kCreditLine);
  const int credit_height = canvas.TextHeight("W");

  // The standard pen comes back afterwards, so every page starts alike.
  const int pen = canvas.PenWidth();
  canvas.SetPenWidth(pen + kPenWidening);
  canvas.MoveTo(0, kTopMargin + credit_height + kRuleOffset);
  canvas.LineTo(page_width, kTopMargin + credit_height + kRuleOffset);
  canvas.SetPenWidth(pen);

  SetFittingFont(canvas, fonts.record, WidestRecordLine(), page_width - kLeftMargin);
  const int heading_y = kTopMargin + credit_height + kHeadingOffset;
  canvas.TextOut(kLeftMargin, heading_y, HeadingLine());
  const int line_height = canvas.TextHeight("W");
  const int rule_y = heading_y + line_height + kFirstRuleOffset;
  canvas.MoveTo(0, rule_y);
  canvas.LineTo(page_width, rule_y);
  canvas.MoveTo(0, rule_y + kRuleGap);
  canvas.LineTo(page_width, rule_y + kRuleGap);

  return {rule_y + kRuleGap + kFirstRecordGap, page_height - kTopMargin - kBottomMargin,
          line_height, 0};
}

// PageLines, appended to `lines`: a book's lines go into one list that keeps its room.
void AppendPageLines(std::vector<std::string>& lines, std::string line) {
  std::string_view rest = line;
  if (rest.size() <= kPageLineWidth) {
    lines.push_back(std::move(line));
    return;
  }
  while (rest.size() > kPageLineWidth) {
    // The last blank that leaves a part of at most a line before it, and something in that part.
    std::size_t cut = kPageLineWidth;
    std::size_t end = kPageLineWidth;
    for (std::size_t at = kPageLineWidth; at > 0; --at) {
      if (!Blank(rest[at])) continue;
      std::size_t part_end = at;
      while (part_end > 0 && Blank(rest[part_end - 1])) --part_end;
      if (part_end == 0) break;  // only blanks before it: the word is cut
      cut = at;
      end = part_end;
      break;
    }
    lines.emplace_back(rest.substr(0, end));
    rest.remove_prefix(cut);
    while (!rest.empty() && Blank(rest.front())) rest.remove_prefix(1);
  }
  if (!rest.empty()) lines.emplace_back(rest);
}

class NoRecords : public RecordSource {
 public:
  std::size_t Size() const override { return 0; }
  void ForEachRun(std::size_t, bool, const RecordRunVisitor&) const override {}
};

}  // namespace

std::string HeadingLine() {
  std::string line = Padded("N\xE9v", kNameColumn);  // Név
  line += Padded("V\xE1ros", kTownColumn + 1);       // Város
  line += "Irsz ";
  line += Padded("Utca", kStreetColumn + 1);
  line += "H\xE1zsz";  // Házsz
  return line;
}

std::string JobTitle(std::string_view file_name) {
  std::string title(kJobTitlePrefix);
  title += file_name;
  return title;
}

const PrintFont& CreditFont() {
  static const PrintFont font{"Arial", 14, true, true};
  return font;
}

const PrintFont& RecordFont() {
  static const PrintFont font{"Courier New", 10, true, false};
  return font;
}

PageFonts FitFonts(PrintCanvas& canvas) {
  PageFonts fonts;
  SetFittingFont(canvas, fonts.credit, kCreditLine, canvas.PageWidth());
  SetFittingFont(canvas, fonts.record, WidestRecordLine(), canvas.PageWidth() - kLeftMargin);
  return fonts;
}

std::string RecordLine1(const TAdatlap& record) {
  return RecordLine1(record, nullptr);
}

std::string RecordLine2(const TAdatlap& record) {
  return RecordLine2(record, nullptr);
}

std::string RecordLine1(const TAdatlap& record, const TExtras* extras) {
  const PrintedTexts texts(record, extras);
  std::string line;
  line.reserve(kLine1Width);
  const std::string_view prefix = Trim(FirstN(texts.Of(record.enev), kPrefixCut));
  if (!prefix.empty()) {
    line += prefix;
    line += ' ';
  }
  line += Trim(FirstN(texts.Of(record.vnev), kNameCut));
  line += ' ';
  line += Trim(FirstN(texts.Of(record.knev), kNameCut));
  line += "  ";
  PadTo(line, kNameColumn);  // at most 37 characters arise, so the column is always 38 wide

  line += Padded(Trim(FirstN(texts.Of(record.varos), kTownColumn)), kTownColumn);
  line += ' ';
  line += texts.Of(record.irsz);  // as stored: a short code shifts the columns after it
  line += ' ';
  line += Padded(Trim(FirstN(texts.Of(record.utca), kStreetColumn)), kStreetColumn);
  line += ' ';
  line += Padded(texts.Of(record.hazsz), kHouseColumn);
  line += "  ";
  PadTo(line, kLine1Width);
  return line;
}

std::string RecordLine2(const TAdatlap& record, const TExtras* extras) {
  const PrintedTexts texts(record, extras);
  // "Tel: " and slot 1 make at most 20 characters, the part's first 20, with a slot of the
  // record's 15; a whole number is printed whole.
  std::string tel = "Tel: ";
  tel += texts.Of(record.tel[0]);
  std::string line(Trim(tel));
  line += ' ';
  line += Trim(texts.Of(record.tel[1]));
  PadTo(line, kTelColumn);

  line += " eMail: ";
  line += Padded(Trim(texts.Of(record.email[0])), kEmailColumn);
  line += "  ";
  line += " WEB: ";
  line += Trim(FirstN(texts.Of(record.web[0]), kWebCut));
  return line;
}

std::vector<std::string> PageLines(std::string line) {
  std::vector<std::string> lines;
  AppendPageLines(lines, std::move(line));
  return lines;
}

PrintSummary PrintBook(PrintCanvas& canvas, const RecordStore* records, std::string_view file_name,
                       const PrintProgress& progress) {
  if (records == nullptr) return PrintBook(canvas, NoRecords(), file_name, progress);
  return PrintBook(canvas, StoreRecordSource(*records), file_name, progress);
}

PrintSummary PrintBook(PrintCanvas& canvas, const RecordSource& records, std::string_view file_name,
                       const PrintProgress& progress) {
  const std::size_t total = records.Size();
  const ExtrasColumn* extras = records.Extras();
  if (extras != nullptr && !extras->Any()) extras = nullptr;
  PrintSummary summary;
  canvas.BeginDoc(JobTitle(file_name));
  PageFonts fonts;
  PageCursor page = StartPage(canvas, fonts);
  summary.pages = 1;
  std::vector<std::string> lines;
  records.ForEachRun(0, false, [&](const TAdatlap* first, std::size_t count, std::size_t index) {
    for (std::size_t i = 0; i < count; ++i) {
      const TExtras* own = extras != nullptr ? extras->Get(index + i) : nullptr;
      lines.clear();
      AppendPageLines(lines, RecordLine1(first[i], own));
      AppendPageLines(lines, RecordLine2(first[i], own));
      // Tested before a record only: a record that starts above the limit is printed whole. One
      // of more than two lines must end no lower than a two-line record may.
      const auto below_second = [&] {
        return static_cast<int>(lines.size() - 2) * (page.line_height + kLineGap);
      };
      while (page.y + below_second() >= page.limit) {
        // A page that took no record will never take one: stop rather than start page after page.
        if (page.taken == 0) {
          if (page.y >= page.limit) return false;
          break;  // taller than any page: as much of it as the page takes
        }
        if (progress && !progress(summary.records, total)) {
          summary.stopped = true;
          return false;
        }
        canvas.NewPage();
        page = StartPage(canvas, fonts);
        ++summary.pages;
      }
      const int step = page.line_height + kLineGap;
      int y = page.y;
      int last_y = y;
      for (const std::string& line : lines) {
        if (y >= page.limit + step) break;  // past where a record's second line may start
        canvas.TextOut(kLeftMargin, y, line);
        last_y = y;
        y += step;
      }
      page.y = last_y + page.line_height + kRecordGap;
      ++page.taken;
      ++summary.records;
    }
    return true;
  });
  if (progress && !summary.stopped) progress(summary.records, total);
  canvas.EndDoc();
  return summary;
}

}  // namespace cimtekercs::printlayout
