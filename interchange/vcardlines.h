// The lines of a vCard file: physical lines, content lines split into name, parameters and value,
// and the value encodings (quoted-printable, base64) their parameters name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "interchange/charsets.h"
#include "interchange/contactparts.h"

namespace cimtekercs::interchange::vcardlines {

// Physical lines, ended by CRLF, LF, a lone CR, or CR CR LF (as some phones end every line: one
// line end, not a line and an empty one, which would break a folded value in two).
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  std::size_t Position() const { return pos_; }
  std::string_view Peek() const { return Scan(nullptr); }
  std::string_view Next() { return Scan(&pos_); }

 private:
  std::string_view Scan(std::size_t* advance) const {
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
    const std::string_view line = text_.substr(pos_, end - pos_);
    if (advance) {
      if (end < text_.size()) {
        if (text_[end] == '\r' && text_.substr(end + 1, 2) == "\r\n") {
          end += 2;
        } else if (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n') {
          ++end;
        }
        ++end;
      }
      *advance = end;
    }
    return line;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

struct Params {
  int rank = kNotPreferred;
  bool quoted_printable = false;
  bool base64 = false;
  std::optional<Charset> charset;
  std::string unknown_charset;
  bool value_uri = false;
  bool value_text = false;
};

struct ContentLine {
  std::string_view name;  // without its group
  Params params;
  std::string_view value;
  std::string_view full_name;    // with its group
  std::string_view params_text;  // every parameter, each with its ';' before it
};

// ASCII case folding, as vCard's names and parameters are compared.
char Upper(char c);
bool EqualsNoCase(std::string_view a, std::string_view b);

// A content line split at its first ':' outside a quoted parameter: nullopt when it has none.
std::optional<ContentLine> Parse(std::string_view line);

// Whether the line's parameters make its value quoted-printable, as Parse reads them (the word
// in a property's name or in another parameter does not).
bool IsQuotedPrintable(std::string_view line);

// Whether the line's parameters make its value base64, as Parse reads them.
bool IsBase64(std::string_view line);

// A line of nothing but base64's letters: no content line, which has a ':'.
bool IsBase64Text(std::string_view line);

std::string DecodeQuotedPrintable(std::string_view text);
bool IsAscii(std::string_view text);

}  // namespace cimtekercs::interchange::vcardlines
