// The printed phone book: a header on every page and two fixed-pitch lines per person.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "phonebook/adatlap.h"
#include "phonebook/extras.h"
#include "phonebook/recordsource.h"
#include "phonebook/recordstore.h"
#include "printing/printcanvas.h"

namespace cimtekercs::printlayout {

// Device units.
inline constexpr int kLeftMargin = 115;
inline constexpr int kTopMargin = 115;
inline constexpr int kBottomMargin = 115;
inline constexpr int kRuleOffset = 3;        // thick rule below the credit line's text
inline constexpr int kPenWidening = 6;       // the thick rule's pen over the standard one
inline constexpr int kHeadingOffset = 10;    // headings below the credit line's text
inline constexpr int kFirstRuleOffset = 10;  // first heading rule below the headings' text
inline constexpr int kRuleGap = 10;          // second heading rule below the first
inline constexpr int kFirstRecordGap = 20;   // first record line below the second rule
inline constexpr int kLineGap = 4;           // a record's second line below its first
inline constexpr int kRecordGap = 30;        // next record below a record's second line

// Every text on the page is record bytes (Windows-1252 with the program's ő ű).
// "Címtekercs v0.4 - a Címtekercs fejlesztői"
inline constexpr std::string_view kCreditLine =
    "C\xEDmtekercs v0.4 - a C\xEDmtekercs fejleszt\xF4i";
// "Név", "Város", "Irsz ", "Utca", "Házsz" over the columns of record line 1: 90 characters.
std::string HeadingLine();

// UTF-8, as the job title is.
inline constexpr std::string_view kJobTitlePrefix = "Címtekercs - ";
std::string JobTitle(std::string_view file_name);

const PrintFont& CreditFont();  // Arial 14, bold italic
const PrintFont& RecordFont();  // Courier New 10, bold: headings and records

// The fonts a page is printed in: the two above where their widest lines fit the printable width
// (the credit line across the page, the 100-character record line from the left margin), else
// the largest whole point size that fits, so no paper or printer margin cuts a line.
struct PageFonts {
  PrintFont credit = CreditFont();
  PrintFont record = RecordFont();
};
PageFonts FitFonts(PrintCanvas& canvas);

// Name, town, postal code, street and house number, padded to 90 characters. A postal code shorter
// than 4 moves the street and house number left; the end padding makes up the difference.
std::string RecordLine1(const TAdatlap& record);
// Telephones 1 and 2, e-mail 1 and web 1; not padded at its end, at most 100 characters.
std::string RecordLine2(const TAdatlap& record);
// The same lines of a record whose extras keep the whole texts of fields it holds cut (a vCard
// book's): each of those fields whole where the record's own would be, under the same column
// rules (a name, town, street or web address still gives its column's first characters; the
// other columns take the whole text and move what follows them to the right). Such a line can be
// longer than the page holds: see PageLines.
std::string RecordLine1(const TAdatlap& record, const TExtras* extras);
std::string RecordLine2(const TAdatlap& record, const TExtras* extras);

// The characters a line of the record font may have: the width the font is fitted to.
inline constexpr std::size_t kPageLineWidth = 100;
// A record line as it is printed: as it is while it has at most kPageLineWidth characters (every
// line of a record that keeps no whole texts); a longer one broken after its last blank (any byte
// of code 32 or less) that leaves a first part of at most that many, the blanks at the break
// dropped, and so on with the rest; a word longer than a line is cut where the line ends.
std::vector<std::string> PageLines(std::string line);

struct PrintSummary {
  int pages = 0;
  std::size_t records = 0;  // fewer than the list holds when a page is too short for one, or the
                            // job was stopped
  bool stopped = false;     // the progress callback asked to stop
};

// Told the records printed so far and the book's records before each new page and at the end;
// returning false ends the job there, as a whole document of the pages printed so far.
using PrintProgress = std::function<bool(std::size_t printed, std::size_t total)>;

// One whole job on `canvas`: begin a document titled JobTitle(file_name), print every record of
// `records` in order under a header on every page (none or null: one page with the header alone),
// end the document. A page too short for the header and one record ends the job after that page.
// A record whose extras make its lines longer than a page line prints on more lines (PageLines),
// each below the one before as its second line is below its first; it goes to the next page when
// its last line would start lower than a two-line record's may, and one too tall for any page
// prints there as far as that allows.
PrintSummary PrintBook(PrintCanvas& canvas, const RecordStore* records, std::string_view file_name,
                       const PrintProgress& progress = {});
// The same over any source of records (a book file read block by block, say), with progress.
PrintSummary PrintBook(PrintCanvas& canvas, const RecordSource& records, std::string_view file_name,
                       const PrintProgress& progress = {});

}  // namespace cimtekercs::printlayout
