// Where an export's text goes as it is made: handed on in blocks, so a big book's export never
// stands whole in memory.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace cimtekercs::interchange {

using TextSink = std::function<void(std::string_view block)>;

// A writer hands its text on once it has gathered this much.
inline constexpr std::size_t kTextBlock = std::size_t{1} << 20;

// Hands `text` on and empties it once it has grown to a block; with `last`, whatever it holds.
inline void PassOn(std::string& text, const TextSink& sink, bool last = false) {
  if (text.size() < kTextBlock && !(last && !text.empty())) return;
  sink(text);
  text.clear();
}

}  // namespace cimtekercs::interchange
