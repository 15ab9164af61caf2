#include "interchange/vcardreader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "interchange/addressrules.h"
#include "interchange/charsets.h"
#include "interchange/contactparts.h"
#include "interchange/contactrecord.h"
#include "interchange/importerror.h"
#include "interchange/vcardlines.h"
#include "interchange/vcardtext.h"
#include "interchange/vcardwrapper.h"
#include "phonebook/ansitext.h"
#include "phonebook/extras.h"

namespace cimtekercs::interchange {
namespace {

using namespace vcardlines;

// One card as it is read, before it becomes a contact.
struct Card {
  std::size_t number = 0;
  bool version21 = false;
  bool version4 = false;
  bool version_kept = false;
  bool has_formatted = false;
  ContactParts parts;
  std::optional<std::vector<std::string>> exact_address;  // utca, hazsz, orszag
  // A book keeps every property; which ones gave the record its fields is known at the card's end.
  TExtras extras;
  // Where its BEGIN line starts; whether its lines are the very bytes the book's writer would
  // write for what the card keeps (then its own bytes need no keeping), and whether an END line
  // closed it with nothing skipped on the way.
  std::size_t begin_at = 0;
  std::size_t end_at = 0;
  bool as_written = true;
  bool closed = false;
  std::size_t damage_before = 0;
};

// The bytes of the cards a book keeps as they came, one block after another: a card's bytes stay
// in one block, found by its place in it.
class CardBytesKeeper {
 public:
  TCardBytes Keep(std::string_view bytes, std::size_t bytes_left, std::uint64_t fingerprint) {
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    if (bytes.size() > UINT32_MAX) return {};
    if (!block_ || block_->capacity() - block_->size() < bytes.size()) {
      block_ = std::make_shared<std::string>();
      // No more room than the rest of the file could fill.
      block_->reserve(std::max(bytes.size(), std::min(kBlock, bytes_left)));
    }
    TCardBytes kept{block_, static_cast<std::uint32_t>(block_->size()),
                    static_cast<std::uint32_t>(bytes.size()), fingerprint};
    block_->append(bytes);
    return kept;
  }
  // The last block gives back the room it did not fill.
  void Done() {
    if (block_) block_->shrink_to_fit();
  }

 private:
  std::shared_ptr<std::string> block_;
};

std::string Component(const std::vector<std::string>& parts, std::size_t i) {
  return i < parts.size() ? parts[i] : std::string();
}

// Takes the card's texts.
Contact ToContact(Card& card) {
  Contact c = std::move(card.parts).ToContact();
  if (card.exact_address) {
    c.utca = Component(*card.exact_address, 0);
    c.hazsz = Component(*card.exact_address, 1);
    c.orszag = Component(*card.exact_address, 2);
  }
  return c;
}

// About how many cards a file holds, so that the records are not moved as their list grows: the
// usual "END:VCARD" lines, no more than a short card per 32 bytes could give, at most a million.
std::size_t ExpectedCards(std::string_view text) {
  constexpr std::string_view kEnd = "END:VCARD";
  const std::size_t most = std::min<std::size_t>(text.size() / 32, 1 << 20);
  std::size_t cards = 0;
  for (std::size_t at = text.find(kEnd); at != std::string_view::npos && cards < most;
       at = text.find(kEnd, at + kEnd.size())) {
    ++cards;
  }
  return cards;
}

// Where the next card begins in a line that is "END:VCARD" followed at once by "BEGIN:VCARD" (with
// a byte order mark between, as the second file began); npos for any other line.
std::size_t JoinedCardStart(std::string_view line) {
  constexpr std::string_view kEnd = "END:VCARD";
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (line.size() <= kEnd.size() || !EqualsNoCase(line.substr(0, kEnd.size()), kEnd)) {
    return std::string_view::npos;
  }
  std::size_t next = kEnd.size();
  if (line.substr(next, kBom.size()) == kBom) next += kBom.size();
  return EqualsNoCase(line.substr(next, 11), "BEGIN:VCARD") ? next : std::string_view::npos;
}

class Reader {
 public:
  Reader(std::string_view text, const RecordBatchSink& sink, bool book, bool give_uids = false,
         bool keep_bytes = false)
      : text_(text),
        lines_(text),
        book_(book),
        give_uids_(give_uids),
        keep_bytes_(keep_bytes),
        result_(sink) {
    const std::size_t cards = ExpectedCards(text);
    ReserveRecords(result_.records, sink ? std::min(cards, ImportResult::kRecordBatch) : cards);
  }

  ImportResult Run() {
    while (!lines_.AtEnd()) {
      const std::size_t start = lines_.Position();
      std::string_view line = Logical();
      line_bytes_ = text_.substr(start, lines_.Position() - start);
      const std::size_t text = line.find_first_not_of(" \t");
      if (text == std::string_view::npos) {
        // A blank line inside a card: the writer would not write it.
        if (depth_ > 0) card_.as_written = false;
        continue;
      }
      // A continuation with no line before it (blank lines between): its indent is no part of
      // the property's name, which a saved card could not begin with.
      line.remove_prefix(text);
      if (const std::size_t next = JoinedCardStart(line); next != std::string_view::npos) {
        // Two files joined where the first had no final line end (cat a.vcf b.vcf): the line
        // ends one card and begins the next, as the file means.
        raw_line_ = line.substr(0, 9);  // "END:VCARD"
        // Each card's bytes end and begin inside the line; a line joined from folded ones has
        // no such place, and those cards keep no bytes of their own.
        const std::size_t line_end = start + line_bytes_.size();
        const bool in_text =
            line.data() >= text_.data() && line.data() < text_.data() + text_.size();
        if (in_text) {
          const auto end = static_cast<std::size_t>(line.data() - text_.data()) + 9;
          line_bytes_ = text_.substr(start, end - start);
        } else {
          card_.damage_before = static_cast<std::size_t>(-1);
        }
        Take(*Parse(raw_line_));
        line.remove_prefix(next);
        if (in_text) {
          const auto at = static_cast<std::size_t>(line.data() - text_.data());
          line_bytes_ = text_.substr(at, line_end - at);
        }
        if (const auto begin = Parse(line)) {
          raw_line_ = line;
          Take(*begin);
          if (!in_text) card_.damage_before = static_cast<std::size_t>(-1);
          continue;
        }
      }
      const auto content = Parse(line);
      if (!content) {
        Skipped("sor érték nélkül", line);
        continue;
      }
      raw_line_ = line;
      Take(*content);
    }
    if (depth_ > 0) {
      Skipped("a névjegy vége (END:VCARD) hiányzik", {});
      Finish();
    }
    if (!result_.wrapper.empty()) result_.wrapper += kWrapperEnd;
    bytes_.Done();
    result_.PassOnRecords();
    return std::move(result_);
  }

 private:
  // One content line, its folded and quoted-printable continuations joined.
  std::string_view Logical() {
    std::string_view line = lines_.Next();
    const bool qp = IsQuotedPrintable(line);
    // 2.1 ends base64 with a blank line, and some writers put its lines at the line's start.
    const bool base64_21 = card_.version21 && IsBase64(line);
    bool joined = false;
    while (!lines_.AtEnd()) {
      const std::string_view next = lines_.Peek();
      std::string_view current = joined ? std::string_view(scratch_) : line;
      if (qp && !current.empty() && current.back() == '=') {
        // A quoted-printable soft break: the '=' and the line end go.
        if (!joined) scratch_.assign(line);
        scratch_.pop_back();
        scratch_.append(next);
      } else if (!next.empty() && (next[0] == ' ' || next[0] == '\t')) {
        // vCard 2.1 keeps the blank that begins a continuation; 3.0 and 4.0 drop it.
        if (!joined) scratch_.assign(line);
        scratch_.append(card_.version21 ? next : next.substr(1));
      } else if (base64_21 && IsBase64Text(next)) {
        if (!joined) scratch_.assign(line);
        scratch_.append(next);
      } else {
        break;
      }
      joined = true;
      lines_.Next();
    }
    return joined ? std::string_view(scratch_) : line;
  }

  void Take(const ContentLine& line) {
    if (EqualsNoCase(line.name, "BEGIN") && EqualsNoCase(line.value, "VCARD")) {
      if (depth_++ == 0) {
        agent_.clear();
        card_ = Card{};
        card_.number = ++cards_;
        card_.begin_at = static_cast<std::size_t>(line_bytes_.data() - text_.data());
        card_.as_written = line_bytes_ == "BEGIN:VCARD\r\n";
        card_.damage_before = result_.damage.size();
        TakeVersion();
        return;
      }
      // A card inside the card: the writer writes its lines otherwise.
      card_.as_written = false;
      if (depth_ == 2 && book_ && card_.version21 && EmptyAgentLast()) {
        // 2.1's AGENT: the card after an empty AGENT is its value, kept as later versions
        // write one, as text.
        agent_.assign(raw_line_);
      } else if (!agent_.empty()) {
        AddToAgent();
      }
      return;
    }
    if (depth_ == 0) {
      if (!TakeWrapperLine(line)) Skipped("sor névjegyen kívül", line.full_name);
      return;
    }
    if (EqualsNoCase(line.name, "END") && EqualsNoCase(line.value, "VCARD")) {
      if (!agent_.empty()) {
        AddToAgent();
        if (depth_ == 2) KeepAgent();
      }
      if (--depth_ == 0) {
        card_.as_written = card_.as_written && line_bytes_ == "END:VCARD\r\n";
        card_.end_at =
            static_cast<std::size_t>(line_bytes_.data() - text_.data()) + line_bytes_.size();
        card_.closed = true;
        Finish();
      }
      return;
    }
    if (depth_ > 1 && !agent_.empty()) return AddToAgent();
    if (depth_ > 1) {
      // A card inside a card (2.1's AGENT) belongs to no record.
      Skipped("beágyazott névjegy sora", line.full_name);
      return;
    }
    const std::string_view name = line.name;
    if (EqualsNoCase(name, "VERSION")) {
      // Taken at the card's beginning (TakeVersion); a book keeps the version the card was read
      // by, once, so that the card is saved as the version it was read as. The writer writes it
      // once, right after BEGIN.
      card_.as_written = card_.as_written && !card_.version_kept && kept_.empty() &&
                         (line_bytes_ == "VERSION:3.0\r\n" || line_bytes_ == "VERSION:4.0\r\n");
      if (book_ && !card_.version_kept) KeepVersion();
      return;
    }
    if (book_) Keep(line);
    // The record's name is the card's first N and FN; further ones (the name in another
    // language, under an ALTID) are kept beside it, or named in the report.
    const bool further_name = (EqualsNoCase(name, "N") && card_.parts.has_name_parts) ||
                              (EqualsNoCase(name, "FN") && card_.has_formatted);
    if (further_name) {
      if (!line.value.empty()) card_.parts.dropped.push_back({Upper(name), UnkeptValue(line)});
    } else if (EqualsNoCase(name, "N")) {
      const auto n = Components(line);
      ContactParts& p = card_.parts;
      p.has_name_parts = true;
      p.family = Component(n, 0);
      p.given = Component(n, 1);
      p.additional = Component(n, 2);
      p.prefixes = Component(n, 3);
      p.suffixes = Component(n, 4);
    } else if (EqualsNoCase(name, "FN")) {
      card_.has_formatted = true;
      card_.parts.formatted = Unescaped(Decoded(line));
    } else if (EqualsNoCase(name, "ADR")) {
      const auto a = Components(line);
      card_.parts.addresses.push_back({Component(a, 0), Component(a, 1), Component(a, 2),
                                       Component(a, 3), Component(a, 4), Component(a, 5),
                                       Component(a, 6), line.params.rank, Kept()});
    } else if (EqualsNoCase(name, "TEL")) {
      std::string value = Unescaped(Decoded(line));
      const bool uri = line.params.value_uri || (card_.version4 && !line.params.value_text);
      if (uri && value.size() >= 4 && EqualsNoCase(std::string_view(value).substr(0, 4), "tel:")) {
        // A tel: URI: the number, then its parameters (";ext=12") after the first ';'.
        const std::size_t semi = value.find(';', 4);
        if (semi != std::string::npos) {
          for (const std::string& param : SplitTelParams(value.substr(semi + 1))) {
            card_.parts.dropped.push_back(
                {"TEL " + param.substr(0, param.find('=')),
                 param.find('=') == std::string::npos ? param : param.substr(param.find('=') + 1)});
          }
          value.erase(semi);
        }
        value.erase(0, 4);
      }
      Add(card_.parts.tel, std::move(value), line.params.rank, Kept());
    } else if (EqualsNoCase(name, "EMAIL")) {
      Add(card_.parts.email, Unescaped(Decoded(line)), line.params.rank, Kept());
    } else if (EqualsNoCase(name, "URL")) {
      Add(card_.parts.web, Unescaped(Decoded(line)), line.params.rank, Kept());
    } else if (EqualsNoCase(name, kExactAddressProperty)) {
      card_.exact_address = ExactAddressParts(Decoded(line));
    } else if (!line.value.empty()) {
      // Everything else has no field in the record: the report names it.
      card_.parts.dropped.push_back({Upper(name), UnkeptValue(line)});
    }
  }

  // A line of the wrapper that sync tools write around a book's cards: no damage. A book keeps the
  // wrapper's own properties (between cards too) to write them before the cards again. A wrapper
  // without its end (a torn append) loses nothing: every save writes the end again.
  bool TakeWrapperLine(const ContentLine& line) {
    const auto is = [&](std::string_view name) {
      return EqualsNoCase(line.name, name) && EqualsNoCase(line.value, kWrapperName);
    };
    if (!in_wrapper_) {
      // A wrapper's end alone closes one begun before this text (a later block of a book read
      // block by block): it holds nothing to lose.
      if (is("END")) return true;
      if (!is("BEGIN")) return false;
      in_wrapper_ = true;
      if (book_ && result_.wrapper.empty()) result_.wrapper = kWrapperBegin;
      return true;
    }
    if (is("END")) {
      in_wrapper_ = false;
    } else if (book_) {
      AppendFolded(result_.wrapper, raw_line_);
    }
    return true;
  }

  bool EmptyAgentLast() const {
    if (kept_.empty()) return false;
    const TPropertyView last = kept_[kept_.size() - 1];
    return last.Is("AGENT") && last.value.empty();
  }

  void AddToAgent() {
    agent_ += '\n';
    agent_.append(raw_line_);
  }

  // The AGENT kept empty at first gets the card that followed it.
  void KeepAgent() {
    const TPropertyView last = kept_[kept_.size() - 1];
    const std::string name(last.name), params(last.params);
    std::string value;
    AppendEscaped(value, agent_);
    kept_.pop_back();
    kept_.Append(name, params, value);
    agent_.clear();
  }

  static std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = interchange::Upper(c);
    return out;
  }

  std::string UnkeptValue(const ContentLine& line) {
    if (line.params.base64) return std::to_string(line.value.size()) + " bájt base64 adat";
    return Unescaped(Decoded(line));
  }

  static std::vector<std::string> SplitTelParams(const std::string& params) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= params.size()) {
      std::size_t semi = params.find(';', start);
      if (semi == std::string::npos) semi = params.size();
      if (semi > start) out.push_back(params.substr(start, semi - start));
      start = semi + 1;
    }
    return out;
  }

  static void Add(std::vector<RankedText>& items, std::string value, int rank, std::size_t source) {
    if (!value.empty()) items.push_back({std::move(value), rank, source});
  }

  // The kept property the current line became.
  std::size_t Kept() const { return book_ ? kept_.size() - 1 : kNoSource; }

  std::vector<std::string> Components(const ContentLine& line) {
    if (line.params.base64) return {};
    return SplitStructured(Decoded(line), !card_.version21);
  }

  // The value's bytes in UTF-8: quoted-printable undone, then its character set. The text is the
  // line's own or the reader's, good until the next call.
  std::string_view Decoded(const ContentLine& line) {
    if (line.params.base64) return {};
    std::string_view bytes = line.value;
    if (line.params.quoted_printable) {
      decoded_ = DecodeQuotedPrintable(line.value);
      bytes = decoded_;
    }
    if (IsAscii(bytes)) return bytes;
    if (!line.params.unknown_charset.empty()) {
      Warn("ismeretlen karakterkészlet: " + line.params.unknown_charset);
    }
    if (line.params.charset) return decoded_ = ToUtf8(bytes, *line.params.charset);
    if (IsValidUtf8(bytes)) return bytes;
    Warn("nem UTF-8 szöveg, Windows-1250 szerint olvasva");
    return decoded_ = ToUtf8(bytes, Charset::Windows1250);
  }

  void Warn(const std::string& what) {
    const std::string line = std::to_string(card_.number) + ". névjegy: " + what;
    if (warned_.insert_if_new(what)) result_.Warn(line);
  }

  // The card's version, from its first VERSION line wherever it stands (it is the second line of
  // every well-made card): every line of the card is read by it, so that a card reads the same
  // whether the line comes first or later. A book also makes room for the card's properties at
  // once, as many as it has lines that are no continuations.
  void TakeVersion() {
    Lines ahead = lines_;
    bool versioned = false;
    std::size_t lines = 0;
    while (!ahead.AtEnd()) {
      const std::string_view line = ahead.Next();
      if (EqualsNoCase(line.substr(0, 9), "END:VCARD") ||
          EqualsNoCase(line.substr(0, 11), "BEGIN:VCARD")) {
        break;
      }
      if (!line.empty() && line[0] != ' ' && line[0] != '\t') ++lines;
      if (!versioned && line.size() >= 8 && EqualsNoCase(line.substr(0, 8), "VERSION:")) {
        std::string_view value = line.substr(8);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
          value.remove_suffix(1);
        card_.version21 = value == "2.1";
        card_.version4 = value == "4.0";
        versioned = true;
        if (!book_) return;
      }
    }
    // The card's properties are gathered in room kept from card to card, then copied at its end
    // into a block of their own size.
    if (book_) {
      kept_.clear();
      kept_.reserve(lines + 1, ahead.Position() - lines_.Position() + 64);
    }
  }

  // What a book could not keep of a damaged file: the book is then no longer the whole file.
  void Skipped(std::string_view what, std::string_view line) {
    if (!book_) return;
    std::string text = std::to_string(cards_) + ". névjegy: " + std::string(what);
    if (!line.empty()) text += ": " + std::string(line.substr(0, 60));
    result_.damage.push_back(std::move(text));
  }

  void KeepVersion() {
    kept_.Append("VERSION", {}, card_.version4 ? "4.0" : card_.version21 ? "2.1" : "3.0");
    card_.version_kept = true;
  }

  // In a book, every property of the card but BEGIN and END, as it came (2.1's encodings undone).
  void Keep(const ContentLine& line) {
    std::string& value = kept_value_;
    value.clear();
    if (line.params.base64) {
      for (const char c : line.value) {
        if (c != ' ' && c != '\t') value += c;
      }
    } else if (line.params.quoted_printable || !IsAscii(line.value)) {
      const std::string_view text = Decoded(line);
      // 2.1 writes line breaks as they are (quoted-printable); later versions as "\n".
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
          if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
          value += "\\n";
        } else {
          value += text[i];
        }
      }
    } else {
      value.assign(line.value);
    }
    if (card_.version21 && !line.params.base64 && value.find(',') != std::string::npos) {
      // 2.1 has no lists: its commas are text, which later versions write escaped.
      // A backslash takes the character after it along, as the value is split: "\\," is a
      // backslash, then a comma to escape.
      std::string escaped;
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
          escaped += value[i++];
        } else if (value[i] == ',') {
          escaped += '\\';
        }
        escaped += value[i];
      }
      value = std::move(escaped);
    }
    KeptParams(line, kept_params_);
    kept_.Append(line.full_name, kept_params_, value);
    card_.as_written =
        card_.as_written &&
        WrittenAsPropertyLine(line_bytes_, line.full_name, kept_params_, value, scratch_written_);
  }

  // The parameters as 3.0 writes them: 2.1's bare types get TYPE=, the encodings that were undone
  // and the character set (the value is UTF-8 now) go, the others stay as they came.
  void KeptParams(const ContentLine& line, std::string& out) const {
    out.clear();
    const std::string_view text = line.params_text;
    std::size_t start = 0;
    while (start < text.size()) {
      bool quoted = false;
      std::size_t end = start + 1;
      while (end < text.size() && (quoted || text[end] != ';')) {
        if (text[end] == '"') quoted = !quoted;
        ++end;
      }
      const std::string_view param = text.substr(start + 1, end - start - 1);
      start = end;
      if (param.empty()) continue;
      const std::size_t eq = param.find('=');
      const std::string_view key = param.substr(0, eq);
      const std::string_view value = eq == std::string_view::npos ? "" : param.substr(eq + 1);
      if (eq == std::string_view::npos) {
        if (EqualsNoCase(key, "BASE64")) {
          out += ";ENCODING=b";
        } else if (EqualsNoCase(key, "QUOTED-PRINTABLE") || EqualsNoCase(key, "8BIT") ||
                   EqualsNoCase(key, "7BIT")) {
          continue;
        } else if (card_.version21 && key.find(',') == std::string_view::npos) {
          // 2.1's bare type, as later versions name it; anything else stays as it came, so
          // that it reads the same again.
          out += ";TYPE=";
          out += key;
        } else {
          out += ';';
          out += param;
        }
      } else if (EqualsNoCase(key, "CHARSET")) {
        continue;
      } else if (EqualsNoCase(key, "ENCODING")) {
        if (EqualsNoCase(value, "BASE64") || EqualsNoCase(value, "B")) out += ";ENCODING=b";
      } else {
        out += ';';
        out += param;
      }
    }
  }

  void Finish() {
    if (book_) return FinishInBook();
    Contact contact = ToContact(card_);
    if (IsEmpty(contact)) {
      result_.Warn(std::to_string(card_.number) +
                   ". névjegy: nincs benne adatlapba írható adat, kimaradt");
      return;
    }
    result_.AddRecord(ContactToRecord(contact, card_.number, result_.notes));
  }

  // A book keeps every card, with what its record cannot hold as the record's extras.
  void FinishInBook() {
    const ContactParts::Sources sources = card_.parts.SourcesOfRecord();
    auto& properties = kept_;
    const auto feeds = [&](std::size_t source, std::size_t field) {
      if (source < properties.size()) properties.SetFeeds(source, static_cast<std::uint8_t>(field));
    };
    for (std::size_t i = 0; i < sources.tel.size(); ++i) feeds(sources.tel[i], kFieldTel + i);
    for (std::size_t i = 0; i < sources.email.size(); ++i) feeds(sources.email[i], kFieldEmail + i);
    for (std::size_t i = 0; i < sources.web.size(); ++i) feeds(sources.web[i], kFieldWeb + i);
    feeds(sources.address, kFieldUtca);
    bool has_uid = false;
    for (std::size_t i = 0; i < properties.size(); ++i) {
      const std::string_view name = WithoutGroup(properties[i].name);
      if (EqualsNoCase(name, "N")) properties.SetFeeds(i, kFieldVnev);
      if (EqualsNoCase(name, "FN")) properties.SetFeeds(i, kFieldKnev);
      if (EqualsNoCase(name, kExactAddressProperty)) properties.SetFeeds(i, kFieldHazsz);
      has_uid = has_uid || EqualsNoCase(name, "UID");
    }
    if (!has_uid && give_uids_) {
      properties.Append("UID", "", NewUrnUuid());
      card_.as_written = false;
    }
    // The writer gives every card its version line.
    if (!card_.version_kept) card_.as_written = false;
    card_.extras.properties = properties;
    // A card whose bytes the writer would not give back keeps them, unless the file was damaged
    // within it (a card read up to a skipped line is no card to write back as it came).
    if (keep_bytes_ && card_.closed && !card_.as_written && (has_uid || !give_uids_) &&
        result_.damage.size() == card_.damage_before) {
      card_.extras.original =
          bytes_.Keep(text_.substr(card_.begin_at, card_.end_at - card_.begin_at),
                      text_.size() - card_.begin_at, properties.Fingerprint());
    }

    const Contact contact = ToContact(card_);
    std::vector<ImportNote> notes;  // nothing is lost: the extras keep it
    TAdatlap record = ContactToRecord(contact, card_.number, notes);
    const std::string* texts[9] = {&contact.vnev, &contact.knev,   &contact.tartalek,
                                   &contact.enev, &contact.orszag, &contact.varos,
                                   &contact.irsz, &contact.utca,   &contact.hazsz};
    const auto whole = [&](std::uint8_t field, const std::string& utf8) {
      if (!utf8.empty() && ansitext::ToUtf8(RecordFieldBytes(record, field)) != utf8) {
        card_.extras.whole.push_back({field, utf8});
      }
    };
    for (std::uint8_t f = 0; f < 9; ++f) whole(f, *texts[f]);
    for (std::size_t i = 0; i < contact.tel.size() && i < kTelSlots; ++i) {
      whole(static_cast<std::uint8_t>(kFieldTel + i), contact.tel[i]);
    }
    for (std::size_t i = 0; i < contact.email.size() && i < kEmailSlots; ++i) {
      whole(static_cast<std::uint8_t>(kFieldEmail + i), contact.email[i]);
    }
    for (std::size_t i = 0; i < contact.web.size() && i < kWebSlots; ++i) {
      whole(static_cast<std::uint8_t>(kFieldWeb + i), contact.web[i]);
    }
    card_.extras.Sync(record);
    result_.records.push_back(record);
    result_.extras.push_back(std::make_shared<const TExtras>(std::move(card_.extras)));
    result_.PassOnFullBatch();
  }

  static std::string_view WithoutGroup(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
  }

  // Warnings about the character set are given once per file.
  struct Once {
    std::vector<std::string> seen;
    bool insert_if_new(const std::string& what) {
      if (std::find(seen.begin(), seen.end(), what) != seen.end()) return false;
      seen.push_back(what);
      return true;
    }
  };

  std::string_view text_;
  Lines lines_;
  std::string_view line_bytes_;  // the bytes of the logical line being taken, with its line ends
  std::string_view raw_line_;    // the logical line being taken
  std::string agent_;            // a 2.1 AGENT's card, while it is read
  bool book_ = false;
  bool give_uids_ = false;
  bool keep_bytes_ = false;
  CardBytesKeeper bytes_;
  std::string scratch_written_;
  std::string scratch_;
  std::string decoded_;
  std::string kept_value_;
  std::string kept_params_;
  TPropertyList kept_;
  Card card_;
  int depth_ = 0;
  bool in_wrapper_ = false;
  std::size_t cards_ = 0;
  Once warned_;
  ImportResult result_;
};

}  // namespace

namespace {

// The bytes from their first line that is not blank, after a byte order mark.
std::string_view FirstLine(std::string_view bytes) {
  bytes = WithoutBom(bytes);
  while (!bytes.empty() && (bytes.front() == ' ' || bytes.front() == '\t' ||
                            bytes.front() == '\r' || bytes.front() == '\n')) {
    bytes.remove_prefix(1);
  }
  return bytes;
}

}  // namespace

bool LooksLikeVCard(std::string_view bytes) {
  bytes = FirstLine(bytes);
  return EqualsNoCase(bytes.substr(0, 11), "BEGIN:VCARD") ||
         EqualsNoCase(bytes.substr(0, 18), "BEGIN:VADDRESSBOOK");
}

bool BeginsWithWrapper(std::string_view bytes) {
  return EqualsNoCase(FirstLine(bytes).substr(0, 18), "BEGIN:VADDRESSBOOK");
}

bool BeginsWithBegin(std::string_view bytes) {
  return EqualsNoCase(FirstLine(bytes).substr(0, 6), "BEGIN:");
}

ImportResult ReadVCards(std::string_view bytes, RecordBatchSink sink) {
  if (!LooksLikeVCard(bytes)) {
    throw ImportError("A file nem vCard: nem BEGIN:VCARD sorral kezdődik");
  }
  return Reader(WithoutBom(bytes), sink, false).Run();
}

ImportResult ReadVCardBook(std::string_view bytes, bool give_uids, RecordBatchSink sink,
                           bool keep_bytes) {
  return Reader(WithoutBom(bytes), sink, true, give_uids, keep_bytes).Run();
}

}  // namespace cimtekercs::interchange
