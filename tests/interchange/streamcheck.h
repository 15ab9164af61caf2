// A check shared by the vCard tests: a file read block by block gives what reading it whole gives.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "interchange/vcardbook.h"
#include "interchange/vcardstream.h"
#include "phonebook/ansitext.h"
#include "phonebook/personvalues.h"
#include "search/extrasmatch.h"
#include "search/searchrun.h"
#include "search/searchsieve.h"
#include "tests/phonebook/test_support.h"

namespace cimtekercs::interchange::streamcheck {

// Each card as its record's texts and the card the book writes of it (every property kept).
inline std::string CardText(const TAdatlap& record, const TExtras* extras) {
  std::string text(reinterpret_cast<const char*>(&record), offsetof(TAdatlap, prev));
  AppendBookCard(text, record, extras);
  return text;
}

// `bytes` as a book's file, read whole and read in blocks of a few sizes (down to one byte: a block
// per card): the same cards, the same damage and torn end, numbered alike.
// Gives the whole reading's damage and torn end, one line each.
inline std::vector<std::string> ExpectStreamedAsLoaded(const std::string& bytes,
                                                       const std::string& folder) {
  RecordStore whole;
  ExtrasColumn whole_extras;
  const VCardBookRead loaded = LoadVCardBook(bytes, whole, whole_extras, false);
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < whole.Size(); ++i) {
    expected.push_back(CardText(whole[i], whole_extras.Get(i)));
  }
  const std::string path = folder + "/streamed.vcf";
  cimtekercs::testing::WriteBytes(path, bytes);
  const RecordFile file = RecordFile::OpenForReading(path);
  for (const std::size_t block :
       {std::size_t{1}, std::size_t{200}, std::size_t{4096}, bytes.size() + 1}) {
    SCOPED_TRACE("blocks of " + std::to_string(block) + " bytes");
    std::vector<std::string> streamed;
    const StreamedBook read = StreamVCardBook(
        file,
        [&](const RecordStore& records, const ExtrasColumn& extras, std::size_t first) {
          EXPECT_EQ(first, streamed.size());
          for (std::size_t i = 0; i < records.Size(); ++i) {
            streamed.push_back(CardText(records[i], extras.Get(i)));
          }
          return true;
        },
        false, block);
    EXPECT_EQ(streamed, expected);
    EXPECT_EQ(read.damage, loaded.damage);
    EXPECT_EQ(read.torn_end, loaded.torn_end);
  }
  std::vector<std::string> left = loaded.damage;
  if (!loaded.torn_end.empty()) left.push_back(loaded.torn_end);
  return left;
}

// A search's rows, one "number|label|value|name" line each.
class RowLines : public TRowSink {
 public:
  void Row(std::int32_t number, std::string_view label, std::string_view value) override {
    lines.push_back(std::to_string(number) + "|" + std::string(label) + "|" + std::string(value));
  }
  void NamedRow(std::int32_t number, std::string_view label, std::string_view value,
                std::string_view name) override {
    Row(number, label, value);
    lines.back() += "|" + std::string(name);
  }
  std::vector<std::string> lines;
};

// Texts to search `book` for, taken from its own records (so that runs have hits): every field's
// text, its first three bytes, the note's words and the groups, in the record's code page.
inline std::vector<std::string> TextsOf(const RecordStore& book, const ExtrasColumn& extras) {
  std::vector<std::string> texts;
  const auto add = [&](std::string_view text) {
    for (const std::string_view t : {text, text.substr(0, 3)}) {
      if (!t.empty() && std::find(texts.begin(), texts.end(), t) == texts.end()) {
        texts.emplace_back(t);
      }
    }
  };
  for (std::size_t i = 0; i < book.Size(); ++i) {
    const TAdatlap& r = book[i];
    for (const std::string_view field :
         {r.vnev.View(), r.knev.View(), r.enev.View(), r.varos.View(), r.irsz.View(), r.utca.View(),
          r.hazsz.View(), r.tel[0].View(), r.email[0].View(), r.web[0].View()}) {
      add(field);
    }
    const std::string note = NoteLineOf(extras.Get(i));
    for (std::size_t at = 0; at < note.size();) {
      const std::size_t blank = std::min(note.find(' ', at), note.size());
      add(std::string_view(note).substr(at, blank - at));
      at = blank + 1;
    }
    for (const std::string& group : GroupsOf(extras.Get(i))) add(ansitext::FromUtf8(group));
  }
  // No more than about 80, spread over the whole book.
  const std::size_t step = (texts.size() + 79) / 80;
  std::vector<std::string> spread;
  for (std::size_t i = 0; i < texts.size(); i += step) spread.push_back(texts[i]);
  return spread;
}

// Searches of `bytes` as a book's file, each run over the book read card by card through its sieve
// (in blocks of a few sizes) and over the book loaded whole: the same rows. Gives how many runs
// found something.
inline std::size_t ExpectSearchedAsLoaded(const std::string& bytes, const std::string& folder) {
  RecordStore whole;
  ExtrasColumn whole_extras;
  LoadVCardBook(bytes, whole, whole_extras, false);
  const StoreRecordSource loaded(whole, &whole_extras);
  const std::string path = folder + "/searched.vcf";
  cimtekercs::testing::WriteBytes(path, bytes);
  const RecordFile file = RecordFile::OpenForReading(path);
  std::size_t found = 0;
  const auto compare = [&](const std::string& what, const TCardSieve& sieve, auto&& run) {
    RowLines expected;
    run(loaded, expected);
    found += !expected.lines.empty();
    for (const std::size_t block : {std::size_t{64}, std::size_t{4096}}) {
      RowLines streamed;
      const SievedVCardBook book(file, sieve, block);
      run(book, streamed);
      EXPECT_EQ(streamed.lines, expected.lines) << what << ", blocks of " << block;
    }
  };
  const auto all_fields = [] {
    TKeresesiFeltetelek o;
    o.Fields = {true, true, true, true, true, true, true, true};
    return o;
  };
  for (const std::string& text : TextsOf(whole, whole_extras)) {
    TKeresesiFeltetelek quick = all_fields();
    TKeresesiFeltetelek whole_field = all_fields();
    whole_field.WholeField = true;
    whole_field.Distinct = false;
    whole_field.Start = TStart::FromLast;
    whole_field.Names = true;
    TKeresesiFeltetelek exact = all_fields();
    exact.CaseSensitive = true;
    exact.ReplaceAccents = false;
    exact.Start = TStart::FromCurrent;
    TKeresesiFeltetelek digits = all_fields();
    digits.PhoneDigits = true;
    for (const TKeresesiFeltetelek& options : {quick, whole_field, exact, digits}) {
      compare("search " + text, QuickSearchSieve(text, options),
              [&](const RecordSource& records, TRowSink& rows) {
                QuickSearch(records, 2, text, options, rows);
              });
    }
    TReszletesMinta minta;
    for (ShortString<64>* entry :
         {&minta.vnev, &minta.knev, &minta.enev, &minta.varos, &minta.irsz, &minta.utca,
          &minta.hazsz, &minta.tel, &minta.email, &minta.web, &minta.csoport, &minta.megjegyzes}) {
      *entry = {};
      entry->Store(text);
      minta.tel_by_digits = entry == &minta.tel;
      compare("detailed " + text, DetailedSearchSieve(minta, quick),
              [&](const RecordSource& records, TRowSink& rows) {
                DetailedSearch(records, 1, minta, quick, rows);
              });
      *entry = {};
    }
  }
  return found;
}

}  // namespace cimtekercs::interchange::streamcheck
