#include "phonebook/namecollation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <stdexcept>

#include "phonebook/ansitext.h"

namespace cimtekercs {
namespace {

// U+FFFE sorts below every character at every level: names joined by it compare name by name on
// each level, as merged per-name keys would.
constexpr UChar kNameSeparator = 0xFFFE;

// Every stored byte is one character of the Basic Multilingual Plane; the codec says which.
std::array<UChar, 256> ByteCharacters() {
  std::array<UChar, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const std::string utf8 = ansitext::ToUtf8(std::string(1, static_cast<char>(b)));
    table[b] = icu::UnicodeString::fromUTF8(utf8).charAt(0);
  }
  // The program writes its Hungarian letters with these bytes, whatever Windows-1252 calls them.
  table[0xF4] = u'ő';
  table[0xD4] = u'Ő';
  table[0xFB] = u'ű';
  table[0xDB] = u'Ű';
  return table;
}

}  // namespace

struct TNameCollator::Impl {
  std::unique_ptr<icu::Collator> collator;
  std::array<UChar, 256> characters = ByteCharacters();
};

TNameCollator::TNameCollator() : impl_(std::make_unique<Impl>()) {
  UErrorCode status = U_ZERO_ERROR;
  impl_->collator.reset(icu::Collator::createInstance(icu::Locale("hu"), status));
  // A fallback to the root order would sort "cs" among the c's without a word: refuse it.
  if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || !impl_->collator) {
    throw std::runtime_error(std::string("no Hungarian collation: ") + u_errorName(status));
  }
}

TNameCollator::~TNameCollator() = default;

std::size_t TNameCollator::AppendKey(const TAdatlap& record, std::string& out) const {
  // 40 + 40 + 10 name bytes and two separators.
  std::array<UChar, 96> text;
  std::size_t length = 0;
  const auto add = [&](std::string_view bytes) {
    for (const char c : bytes) text[length++] = impl_->characters[static_cast<unsigned char>(c)];
  };
  add(record.vnev.View());
  text[length++] = kNameSeparator;
  add(record.knev.View());
  text[length++] = kNameSeparator;
  add(record.enev.View());

  const std::size_t start = out.size();
  std::size_t room = 128;
  for (;;) {
    out.resize(start + room);
    const auto* chars = text.data();
    auto* bytes = reinterpret_cast<uint8_t*>(out.data() + start);
    // The length it reports counts the terminating zero byte, which the key leaves out.
    const auto needed = static_cast<std::size_t>(impl_->collator->getSortKey(
        chars, static_cast<int32_t>(length), bytes, static_cast<int32_t>(room)));
    if (needed == 0) {  // only for arguments ICU refuses, which these are not
      out.resize(start);
      return 0;
    }
    if (needed <= room) {
      out.resize(start + needed - 1);
      return needed - 1;
    }
    room = needed;
  }
}

std::string TNameCollator::Key(const TAdatlap& record) const {
  std::string key;
  AppendKey(record, key);
  return key;
}

}  // namespace cimtekercs
