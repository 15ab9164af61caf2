// A check shared by the vCard tests: a file read block by block gives what reading it whole gives.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "interchange/vcardbook.h"
#include "interchange/vcardstream.h"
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

}  // namespace cimtekercs::interchange::streamcheck
