#include "search/textfold.h"

#include <cstddef>

namespace cimtekercs {
namespace {

struct Replacement {
  unsigned char byte;
  char letter;
};

// Only these bytes are folded. The table is lopsided on purpose: à â å è ê ë ì ï are folded while
// their capitals are not, and ã î ò õ ù stay as they are. 0xF5/0xD5 (ő Ő in the Hungarian code
// page) stay too, while 0xF4/0xD4 and 0xFB/0xDB, the bytes this program writes for ő Ő ű Ű, are
// folded.
constexpr Replacement kAccents[] = {
    {0xE0, 'a'}, {0xE1, 'a'}, {0xE2, 'a'}, {0xE4, 'a'}, {0xE5, 'a'},  //
    {0xE8, 'e'}, {0xE9, 'e'}, {0xEA, 'e'}, {0xEB, 'e'},               //
    {0xEC, 'i'}, {0xED, 'i'}, {0xEF, 'i'},                            //
    {0xF3, 'o'}, {0xF4, 'o'}, {0xF6, 'o'},                            //
    {0xFA, 'u'}, {0xFB, 'u'}, {0xFC, 'u'},                            //
    {0xC1, 'A'}, {0xC4, 'A'},                                         //
    {0xC9, 'E'},                                                      //
    {0xCD, 'I'},                                                      //
    {0xD3, 'O'}, {0xD4, 'O'}, {0xD6, 'O'},                            //
    {0xDA, 'U'}, {0xDB, 'U'}, {0xDC, 'U'},
};

constexpr TFoldTable MakeTable(bool replace_accents, bool case_sensitive) {
  TFoldTable table{};
  for (std::size_t b = 0; b < table.size(); ++b) table[b] = static_cast<unsigned char>(b);
  if (replace_accents) {
    for (const Replacement& r : kAccents) table[r.byte] = static_cast<unsigned char>(r.letter);
  }
  if (!case_sensitive) {
    // Applied to the folded byte, so that Á becomes A and then a.
    for (auto& byte : table) {
      if (byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte + ('a' - 'A'));
    }
  }
  return table;
}

constexpr TFoldTable kTables[2][2] = {
    {MakeTable(false, false), MakeTable(false, true)},
    {MakeTable(true, false), MakeTable(true, true)},
};

}  // namespace

const TFoldTable& NormaliseTable(bool replace_accents, bool case_sensitive) {
  return kTables[replace_accents][case_sensitive];
}

std::string NormaliseText(std::string_view text, const TFoldTable& table) {
  std::string out(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    out[i] = static_cast<char>(table[static_cast<unsigned char>(text[i])]);
  }
  return out;
}

std::string NormaliseText(std::string_view text, bool replace_accents, bool case_sensitive) {
  return NormaliseText(text, NormaliseTable(replace_accents, case_sensitive));
}

std::string FoldAccents(std::string_view text) {
  return NormaliseText(text, true, true);
}

std::string LowerAscii(std::string_view text) {
  return NormaliseText(text, false, false);
}

}  // namespace cimtekercs
