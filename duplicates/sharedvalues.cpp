#include "duplicates/sharedvalues.h"

#include <algorithm>
#include <array>

namespace cimtekercs::duplicates {
namespace {

// Names with more words than this agree only when they are the same.
constexpr std::size_t kMaxWords = 8;
// More different names than this are a shared value without comparing every pair of them.
constexpr std::size_t kMaxCompared = 16;

std::string_view WithoutDot(std::string_view word) {
  if (word.size() > 1 && word.back() == '.') word.remove_suffix(1);
  return word;
}

bool OneLetterOff(std::string_view a, std::string_view b) {
  if (a.size() < 4 || b.size() < 4) return false;
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  // One letter changed, or one letter more in the longer word.
  const std::string_view rest_a = a.substr(std::min(a.size(), i + (a.size() == b.size() ? 1 : 0)));
  const std::string_view rest_b = b.substr(i + 1);
  return rest_a == rest_b;
}

bool WordsAgree(std::string_view a, std::string_view b) {
  a = WithoutDot(a);
  b = WithoutDot(b);
  if (a.size() > b.size()) std::swap(a, b);
  return b.substr(0, a.size()) == a || OneLetterOff(a, b);
}

struct TWords {
  std::array<std::string_view, kMaxWords> words;
  std::size_t count = 0;
  bool too_many = false;
};

TWords WordsOf(std::string_view key) {
  TWords out;
  while (!key.empty()) {
    const auto blank = key.find(' ');
    if (out.count == kMaxWords) {
      out.too_many = true;
      break;
    }
    out.words[out.count++] = key.substr(0, blank);
    if (blank == std::string_view::npos) break;
    key.remove_prefix(blank + 1);
  }
  return out;
}

// Each of the first `k` words of `few` onward matched to a word of `many` not yet taken.
bool Assign(const TWords& few, std::size_t k, const TWords& many, unsigned taken) {
  if (k == few.count) return true;
  for (std::size_t j = 0; j < many.count; ++j) {
    if ((taken >> j) & 1U) continue;
    if (WordsAgree(few.words[k], many.words[j]) && Assign(few, k + 1, many, taken | (1U << j))) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool NamesAgree(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty() || a == b) return true;
  TWords x = WordsOf(a);
  TWords y = WordsOf(b);
  if (x.too_many || y.too_many) return false;
  if (x.count > y.count) std::swap(x, y);
  return Assign(x, 0, y, 0);
}

TValueVerdict JudgeSharedValue(const std::vector<TKey>& holder_names) {
  std::vector<std::string_view> names;
  for (const TKey& key : holder_names) {
    if (key.Empty()) continue;
    if (std::find(names.begin(), names.end(), key.View()) != names.end()) continue;
    if (names.size() == kMaxCompared) return TValueVerdict::kShared;
    names.push_back(key.View());
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      if (!NamesAgree(names[i], names[j])) {
        return names.size() > kFewNames ? TValueVerdict::kShared : TValueVerdict::kDifferentPeople;
      }
    }
  }
  return TValueVerdict::kOnePerson;
}

}  // namespace cimtekercs::duplicates
