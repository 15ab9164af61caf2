/*
 * Checks the fixed 896-byte layout of TAdatlap and how its short-string fields and slot lists
 * store and read text. The layout tests pin each field's offset and width, show that the fields
 * leave no gaps, and show that the two link words are little-endian. The string tests show that
 * Store cuts text to a field's capacity and leaves older bytes behind the new end. They also show
 * that a damaged length byte is clamped when the field is read. The slot-list tests show that
 * surplus entries are dropped and that a list's displayed end is its first empty slot.
 */
#include "phonebook/adatlap.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace cimtekercs {
namespace {

// Each row pairs the expected offset and width with what offsetof and sizeof report for the real
// field, so a changed member shows up as a mismatch on its own row.
TEST(TAdatlapLayout, EveryFieldSitsAtItsOffset) {
  struct Field {
    std::size_t offset, bytes, actual_offset, actual_bytes;
  };
  const Field fields[] = {
      {0, 41, offsetof(TAdatlap, vnev), sizeof(TAdatlap::vnev)},
      {41, 41, offsetof(TAdatlap, knev), sizeof(TAdatlap::knev)},
      {82, 41, offsetof(TAdatlap, tartalek), sizeof(TAdatlap::tartalek)},
      {123, 11, offsetof(TAdatlap, enev), sizeof(TAdatlap::enev)},
      {134, 16, offsetof(TAdatlap, orszag), sizeof(TAdatlap::orszag)},
      {150, 21, offsetof(TAdatlap, varos), sizeof(TAdatlap::varos)},
      {171, 5, offsetof(TAdatlap, irsz), sizeof(TAdatlap::irsz)},
      {176, 33, offsetof(TAdatlap, utca), sizeof(TAdatlap::utca)},
      {209, 4, offsetof(TAdatlap, hazsz), sizeof(TAdatlap::hazsz)},
      {213, 160, offsetof(TAdatlap, tel), sizeof(TAdatlap::tel)},
      {373, 105, offsetof(TAdatlap, email), sizeof(TAdatlap::email)},
      {478, 410, offsetof(TAdatlap, web), sizeof(TAdatlap::web)},
      {888, 4, offsetof(TAdatlap, prev), sizeof(TAdatlap::prev)},
      {892, 4, offsetof(TAdatlap, next), sizeof(TAdatlap::next)},
  };
  std::size_t end = 0;
  for (const Field& f : fields) {
    EXPECT_EQ(f.actual_offset, f.offset);
    EXPECT_EQ(f.actual_bytes, f.bytes);
    // The running end is where the previous field stopped, so this rules out padding between
    // fields. For example, vnev ends at 0 + 41 = 41, which is exactly where knev must begin.
    EXPECT_EQ(f.offset, end) << "no gap before offset " << f.offset;
    end = f.offset + f.bytes;
  }
  // The last field, next, ends at 892 + 4 = 896, and the struct itself must be just as large, with
  // no tail padding.
  EXPECT_EQ(end, 896u);
  EXPECT_EQ(sizeof(TAdatlap), 896u);

  // Slot n sits at base + size * (n - 1).
  TAdatlap r = TAdatlap::Zeroed();
  const auto* base = reinterpret_cast<const char*>(&r);
  // The 160-byte tel field holds ten 16-byte slots, so slot 10 (index 9) starts at 213 + 144 =
  // 357.
  EXPECT_EQ(reinterpret_cast<const char*>(&r.tel[9]) - base, 213 + 16 * 9);
  // The 105 bytes of email make five 21-byte slots, and the 410 bytes of web make ten 41-byte
  // slots.
  EXPECT_EQ(reinterpret_cast<const char*>(&r.email[4]) - base, 373 + 21 * 4);
  EXPECT_EQ(reinterpret_cast<const char*>(&r.web[9]) - base, 478 + 41 * 9);
}

TEST(TAdatlapLayout, LinkWordsAreLittleEndian) {
  TAdatlap r = TAdatlap::Zeroed();
  // The least significant byte, 0x01, must land first at offset 892 and the most significant,
  // 0x04, last at 895, whatever the host byte order.
  r.SetNextLink(0x04030201u);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
  EXPECT_EQ(bytes[892], 1);
  EXPECT_EQ(bytes[895], 4);
  EXPECT_EQ(r.NextLink(), 0x04030201u);
}

// The capacity is the field width minus its length byte: 40 for vnev, 4 for irsz and 3 for hazsz.
// The 41-character surname therefore loses its 'b'.
TEST(ShortStringStore, CutsToCapacityAndLeavesLaterBytes) {
  struct Case {
    std::string text;
    std::string stored;
  };
  const Case surname_cases[] = {
      {std::string(40, 'a'), std::string(40, 'a')},
      {std::string(40, 'a') + "b", std::string(40, 'a')},
      {"", ""},
  };
  for (const Case& c : surname_cases) {
    TAdatlap r = TAdatlap::Zeroed();
    r.vnev.Store(c.text);
    EXPECT_EQ(r.vnev.length, c.stored.size());
    EXPECT_EQ(r.vnev.Text(), c.stored);
  }

  TAdatlap r = TAdatlap::Zeroed();
  r.irsz.Store("12345");
  r.hazsz.Store("12ab");
  EXPECT_EQ(r.irsz.Text(), "1234");
  EXPECT_EQ(r.irsz.length, 4);
  EXPECT_EQ(r.hazsz.Text(), "12a");

  // A shorter text over a longer one leaves the old bytes behind its end.
  r.utca.Store("Kossuth Lajos utca");
  // The new text takes three bytes, so only bytes 0 to 2 are overwritten. From byte 3 on, "suth "
  // from the old street name is still there.
  r.utca.Store("Fő");
  EXPECT_EQ(r.utca.Text(), "Fő");
  EXPECT_EQ(std::string(r.utca.bytes + 3, 5), "suth ");
}

// A length byte larger than the field would let Text read into the next field, here the utca text.
// Instead it is clamped: 255 gives irsz's 4 and 200 gives hazsz's 3.
TEST(ShortStringRead, DamagedLengthIsClampedToTheField) {
  TAdatlap r = TAdatlap::Zeroed();
  r.irsz.Store("1234");
  r.utca.Store("SHOULD NOT LEAK");
  r.irsz.length = 255;
  EXPECT_EQ(r.irsz.Text(), "1234");
  r.hazsz.length = 200;
  EXPECT_EQ(r.hazsz.View().size(), 3u);
}

// Storing "Kiss" on a zeroed record may touch only vnev's length byte (0) and its four text bytes
// (1 to 4). Every other byte of the record must stay zero.
TEST(TAdatlapStore, OnlySurnameBytesAreNonZero) {
  TAdatlap r = TAdatlap::Zeroed();
  r.vnev.Store("Kiss");
  const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
  for (std::size_t i = 0; i < sizeof r; ++i) {
    if (i <= 4) continue;
    ASSERT_EQ(bytes[i], 0) << "byte " << i;
  }
  EXPECT_EQ(bytes[0], 4);
}

// Eleven telephones go into ten slots and six addresses into five, so the last entry of each is
// dropped. The 45-character web address is cut to the 40-byte slot text. Tel and Web count slots
// from 1, and 0 or 11 give empty text.
TEST(SlotList, StoresInOrderAndDropsTheSurplus) {
  TAdatlap r = TAdatlap::Zeroed();
  std::vector<std::string> tels;
  for (int i = 1; i <= 11; ++i) tels.push_back("06-" + std::to_string(i));
  StoreSlotList(r.tel, tels);
  for (std::size_t n = 1; n <= 10; ++n) EXPECT_EQ(r.Tel(n), "06-" + std::to_string(n));
  EXPECT_EQ(ReadSlotList(r.tel).size(), 10u);

  std::vector<std::string> mails;
  for (int i = 1; i <= 6; ++i) mails.push_back("a" + std::to_string(i) + "@x.hu");
  StoreSlotList(r.email, mails);
  EXPECT_EQ(ReadSlotList(r.email), std::vector<std::string>(mails.begin(), mails.begin() + 5));

  StoreSlotList(r.web, {std::string(45, 'w')});
  EXPECT_EQ(r.Web(1), std::string(40, 'w'));
  EXPECT_TRUE(r.Web(2).empty());
  EXPECT_TRUE(r.Web(11).empty());
  EXPECT_TRUE(r.Tel(0).empty());
}

// ReadSlotList stops at the first empty slot, so an empty first entry hides the whole list, yet
// the second slot is still stored and Tel(2) reads it.
TEST(SlotList, EmptyFirstEntryEndsTheDisplayedList) {
  TAdatlap r = TAdatlap::Zeroed();
  StoreSlotList(r.tel, {"", "06 1 234 5678"});
  EXPECT_TRUE(r.tel[0].Empty());
  EXPECT_TRUE(ReadSlotList(r.tel).empty());
  EXPECT_EQ(r.Tel(2), "06 1 234 5678");
}

}  // namespace
}  // namespace cimtekercs
