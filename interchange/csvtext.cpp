#include "interchange/csvtext.h"

#include <algorithm>

namespace cimtekercs::interchange {
namespace {

// What a spreadsheet evaluates, or what stands for the apostrophe that keeps it from doing so:
// apostrophes, then a character that starts a formula.
bool LooksLikeFormula(std::string_view field) {
  const std::size_t first = field.find_first_not_of('\'');
  if (first == std::string_view::npos) return false;
  const char c = field[first];
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

}  // namespace

char DetectSeparator(std::string_view text) {
  std::size_t semicolons = 0, commas = 0, tabs = 0;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    semicolons += c == ';';
    commas += c == ',';
    tabs += c == '\t';
  }
  if (commas > semicolons && commas >= tabs) return ',';
  if (tabs > semicolons && tabs > commas) return '\t';
  return ';';
}

bool CsvRows::Next(std::vector<std::string>& fields) {
  // Blank lines between rows are no rows.
  while (pos_ < text_.size() && (text_[pos_] == '\r' || text_[pos_] == '\n')) ++pos_;
  if (pos_ >= text_.size()) {
    fields.clear();
    return false;
  }
  // The fields of the row before keep their room for this one's.
  std::size_t count = 0;
  while (true) {
    if (count == fields.size()) fields.emplace_back();
    std::string& field = fields[count++];
    field.clear();
    const bool quoted = pos_ < text_.size() && text_[pos_] == '"';
    if (quoted) {
      ++pos_;
      while (true) {
        const std::size_t quote = text_.find('"', pos_);
        if (quote == std::string_view::npos) {
          field.append(text_.substr(pos_));
          pos_ = text_.size();
          unterminated_ = true;
          break;
        }
        field.append(text_.substr(pos_, quote - pos_));
        pos_ = quote + 1;
        if (pos_ < text_.size() && text_[pos_] == '"') {
          field += '"';
          ++pos_;
        } else {
          break;
        }
      }
    }
    // Unquoted text, or whatever stands after a closing quote, up to the separator or line end.
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != separator_ && text_[end] != '\n' &&
           text_[end] != '\r') {
      ++end;
    }
    field.append(text_.substr(pos_, end - pos_));
    pos_ = end;
    if (quoted && field.size() > 1 && field[0] == '\'' && LooksLikeFormula(field.substr(1))) {
      field.erase(0, 1);
    }
    if (pos_ < text_.size() && text_[pos_] == separator_) {
      ++pos_;
      continue;
    }
    if (pos_ < text_.size()) {
      if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
      ++pos_;
    }
    fields.resize(count);
    return true;
  }
}

void AppendCsvField(std::string& out, std::string_view field, char separator) {
  const auto plain = [separator](char c) {
    return c != separator && c != '"' && c != '\r' && c != '\n';
  };
  const bool formula = LooksLikeFormula(field);
  if (!formula && std::all_of(field.begin(), field.end(), plain)) {
    out.append(field);
    return;
  }
  out += '"';
  if (formula) out += '\'';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace cimtekercs::interchange
