#include "search/searchsieve.h"

#include <memory>
#include <string>
#include <vector>

#include "phonebook/ansitext.h"
#include "search/keresoszavak.h"
#include "search/textfold.h"

namespace cimtekercs {
namespace {

// A field that matches holds what it is compared with in one piece, and the card's text of the
// field holds the field as its own bytes, except where it splits the field (';' between components,
// ',' between list items, a blank between given names joined) or escapes a character ("\n", "\:"
// and the like). So the longest stretch of the folded search text between such characters stands
// in the folded card text of every field that matches. Empty when none is left: no sieving then.
std::string LongestPiece(std::string_view folded) {
  std::string_view longest;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= folded.size(); ++i) {
    const bool cut = i == folded.size() ||
                     std::string_view(" \t\r\n;,:\\\"").find(folded[i]) != std::string_view::npos;
    if (!cut) continue;
    if (i - start > longest.size()) longest = folded.substr(start, i - start);
    start = i + 1;
  }
  return std::string(longest);
}

// One way a card can hold what a run looks for: a value of one of `parts` holding one of
// `pieces`; with `any_value`, any value of theirs at all (a comparison by digits); `always` for a
// text with nothing to sieve by.
struct Way {
  std::array<bool, kCardParts> parts{};
  std::vector<std::string> pieces;
  bool any_value = false;
  bool always = false;
};

// What an entry (or the quick search's text) asks of a card: one of its ways. A card passes when
// it meets every need.
using Need = std::vector<Way>;

class Sieve {
 public:
  Sieve(const TFoldTable& table, std::vector<Need> needs)
      : table_(table), needs_(std::move(needs)) {}

  static TCardSieve Made(const TFoldTable& table, std::vector<Need> needs) {
    TCardSieve sieve;
    for (const Need& need : needs) {
      for (const Way& way : need) {
        for (std::size_t p = 0; p < kCardParts; ++p) sieve.looks_at[p] |= way.parts[p];
      }
    }
    auto shared = std::make_shared<Sieve>(table, std::move(needs));
    sieve.passes = [shared](const std::vector<TCardValue>& values) {
      return shared->Passes(values);
    };
    return sieve;
  }

  bool Passes(const std::vector<TCardValue>& values) {
    for (const Need& need : needs_) {
      bool met = false;
      for (const Way& way : need) {
        if ((met = Met(way, values))) break;
      }
      if (!met) return false;
    }
    return true;
  }

 private:
  bool Met(const Way& way, const std::vector<TCardValue>& values) {
    if (way.always) return true;
    for (const TCardValue& value : values) {
      if (!way.parts[static_cast<std::size_t>(value.part)]) continue;
      if (way.any_value) return true;
      // As the search folds a field: the record's bytes, then the table.
      ansitext::FromUtf8(value.text, folded_);
      for (char& c : folded_) c = static_cast<char>(table_[static_cast<unsigned char>(c)]);
      for (const std::string& piece : way.pieces) {
        if (folded_.find(piece) != std::string::npos) return true;
      }
    }
    return false;
  }

  const TFoldTable& table_;
  std::vector<Need> needs_;
  std::string folded_;
};

void Look(Way& way, TCardPart part) {
  way.parts[static_cast<std::size_t>(part)] = true;
}

// `folded` must stand in a field of the way's parts.
void Ask(Way& way, std::string_view folded) {
  std::string piece = LongestPiece(folded);
  if (piece.empty()) {
    way.always = true;
  } else {
    way.pieces.push_back(std::move(piece));
  }
}

}  // namespace

TCardSieve QuickSearchSieve(std::string_view text, const TKeresesiFeltetelek& options) {
  const TFoldTable& table = NormaliseTable(options.ReplaceAccents, options.CaseSensitive);
  const std::string normalised = NormaliseText(text, table);
  const TKeresesiMezok& f = options.Fields;
  // The telephone slots compared by their digits, which no piece of the text need show.
  const bool by_digits = options.PhoneDigits && f.tel;
  Need need;
  Way& words = need.emplace_back();
  if (f.vnev || f.knev) Look(words, TCardPart::Name);
  if (f.varos || f.utca) Look(words, TCardPart::Address);
  if (f.tel && !by_digits) Look(words, TCardPart::Tel);
  if (f.email) Look(words, TCardPart::Email);
  if (f.web) Look(words, TCardPart::Web);
  if (f.megjegyzes) Look(words, TCardPart::Note);
  if (options.WholeField) {
    Ask(words, normalised);
  } else {
    const TKeresoszavak split = SplitWords(normalised);
    // An empty word matches nothing; a record matches through any other.
    for (std::size_t i = 0; i < split.Count(); ++i) {
      if (!split.Word(i).empty()) Ask(words, split.Word(i));
    }
    if (words.pieces.empty()) words.always = true;
  }
  if (by_digits) {
    Way& digits = need.emplace_back();
    Look(digits, TCardPart::Tel);
    digits.any_value = true;
  }
  return Sieve::Made(table, {need});
}

TCardSieve DetailedSearchSieve(const TReszletesMinta& minta, const TKeresesiFeltetelek& options) {
  const TFoldTable& table = NormaliseTable(options.ReplaceAccents, options.CaseSensitive);
  std::vector<Need> needs;
  const auto entry = [&](const ShortString<64>& text, TCardPart part, bool by_digits = false) {
    if (text.Empty()) return;
    Way& way = needs.emplace_back().emplace_back();
    Look(way, part);
    if (by_digits) {
      way.any_value = true;
    } else {
      Ask(way, NormaliseText(text.View(), table));
    }
  };
  for (const ShortString<64>* name : {&minta.vnev, &minta.knev, &minta.enev}) {
    entry(*name, TCardPart::Name);
  }
  for (const ShortString<64>* address : {&minta.varos, &minta.irsz, &minta.utca, &minta.hazsz}) {
    entry(*address, TCardPart::Address);
  }
  entry(minta.tel, TCardPart::Tel, minta.tel_by_digits);
  entry(minta.email, TCardPart::Email);
  entry(minta.web, TCardPart::Web);
  entry(minta.csoport, TCardPart::Groups);
  entry(minta.megjegyzes, TCardPart::Note);
  return Sieve::Made(table, std::move(needs));
}

}  // namespace cimtekercs
