#include "printing/printlayout.h"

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

constexpr std::size_t kNameColumn = 38;
constexpr std::size_t kTownColumn = 20;
constexpr std::size_t kStreetColumn = 20;
constexpr std::size_t kHouseColumn = 3;
constexpr std::size_t kLine1Width = 90;
constexpr std::size_t kTelColumn = 37;
constexpr std::size_t kEmailColumn = 20;
constexpr std::size_t kNameCut = 15;
constexpr std::size_t kPrefixCut = 3;
constexpr std::size_t kTelCut = 20;
constexpr std::size_t kWebCut = 27;
constexpr std::size_t kWidestLine = 100;  // record line 2 with every field full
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
  std::string line;
  line.reserve(kLine1Width);
  const std::string_view prefix = Trim(FirstN(record.enev.View(), kPrefixCut));
  if (!prefix.empty()) {
    line += prefix;
    line += ' ';
  }
  line += Trim(FirstN(record.vnev.View(), kNameCut));
  line += ' ';
  line += Trim(FirstN(record.knev.View(), kNameCut));
  line += "  ";
  PadTo(line, kNameColumn);  // at most 37 characters arise, so the column is always 38 wide

  line += Padded(Trim(FirstN(record.varos.View(), kTownColumn)), kTownColumn);
  line += ' ';
  line += record.irsz.View();  // as stored: a short code shifts the columns after it
  line += ' ';
  line += Padded(Trim(FirstN(record.utca.View(), kStreetColumn)), kStreetColumn);
  line += ' ';
  line += Padded(record.hazsz.View(), kHouseColumn);
  line += "  ";
  PadTo(line, kLine1Width);
  return line;
}

std::string RecordLine2(const TAdatlap& record) {
  std::string tel = "Tel: ";
  tel += record.Tel(1);
  std::string line(Trim(FirstN(tel, kTelCut)));
  line += ' ';
  line += Trim(record.Tel(2));
  PadTo(line, kTelColumn);

  line += " eMail: ";
  line += Padded(Trim(record.Email(1)), kEmailColumn);
  line += "  ";
  line += " WEB: ";
  line += Trim(FirstN(record.Web(1), kWebCut));
  return line;
}

PrintSummary PrintBook(PrintCanvas& canvas, const RecordStore* records, std::string_view file_name,
                       const PrintProgress& progress) {
  if (records == nullptr) return PrintBook(canvas, NoRecords(), file_name, progress);
  return PrintBook(canvas, StoreRecordSource(*records), file_name, progress);
}

PrintSummary PrintBook(PrintCanvas& canvas, const RecordSource& records, std::string_view file_name,
                       const PrintProgress& progress) {
  const std::size_t total = records.Size();
  PrintSummary summary;
  canvas.BeginDoc(JobTitle(file_name));
  PageFonts fonts;
  PageCursor page = StartPage(canvas, fonts);
  summary.pages = 1;
  records.ForEachRun(0, false, [&](const TAdatlap* first, std::size_t count, std::size_t) {
    for (std::size_t i = 0; i < count; ++i) {
      // Tested before a record only: a record that starts above the limit is printed whole.
      while (page.y >= page.limit) {
        // A page that took no record will never take one: stop rather than start page after page.
        if (page.taken == 0) return false;
        if (progress && !progress(summary.records, total)) {
          summary.stopped = true;
          return false;
        }
        canvas.NewPage();
        page = StartPage(canvas, fonts);
        ++summary.pages;
      }
      canvas.TextOut(kLeftMargin, page.y, RecordLine1(first[i]));
      const int second_y = page.y + page.line_height + kLineGap;
      canvas.TextOut(kLeftMargin, second_y, RecordLine2(first[i]));
      page.y = second_y + page.line_height + kRecordGap;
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
