/*
 * Reads and writes a person's photo as a PHOTO property among the extras: either an inline image
 * in base64, marked by an ENCODING parameter or wrapped in a data: address, or the address of a
 * linked photo. PhotoOf, PhotoLinkOf and HasPhotoProperty all look at the first PHOTO property
 * that feeds no record field, as FirstPhoto finds it. SetPhoto replaces every such property with
 * one written in the form the card's VERSION calls for. Parameter names and types are compared in
 * upper case, and Upper folds only ASCII letters.
 */
#include "persondetails/personphoto.h"

#include <algorithm>
#include <array>

namespace cimtekercs {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The value of parameter `key` (upper case) in ";A=b;KEY=value" parameters; empty when absent.
std::string Param(std::string_view params, std::string_view key) {
  const std::string upper = Upper(params);
  std::size_t at = 0;
  // Items are matched only after each ';', so text before the first ';' is never taken as a
  // parameter. The value is cut from the original `params` and keeps its case: with key TYPE,
  // ";ENCODING=b;type=jpeg" gives "jpeg".
  while ((at = upper.find(';', at)) != std::string::npos) {
    ++at;
    // When no further ';' follows, min makes the last item run to the end of the text.
    const std::size_t end = std::min(upper.find(';', at), upper.size());
    const std::string_view item = std::string_view(upper).substr(at, end - at);
    if (item.size() > key.size() && item.substr(0, key.size()) == key && item[key.size()] == '=') {
      return std::string(params.substr(at + key.size() + 1, end - at - key.size() - 1));
    }
    // vCard 2.1's bare "BASE64" stands for the encoding.
    if (key == "ENCODING" && item == "BASE64") return "BASE64";
  }
  return {};
}

std::optional<TExtraProperty> FirstPhoto(const TExtras* extras) {
  if (extras == nullptr) return std::nullopt;
  // A PHOTO property that feeds a record field is skipped, so it never counts as the person's
  // photo.
  for (const TPropertyView p : extras->properties) {
    if (p.feeds == kNoField && p.Is("PHOTO")) return TExtraProperty(p);
  }
  return std::nullopt;
}

}  // namespace

std::string Base64Encoded(std::string_view bytes) {
  std::string out;
  // Each started group of three bytes gives four characters; 4 bytes reserve (4+2)/3*4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      // Missing bytes of the last group count as zero. Only n+1 characters carry data and the rest
      // are '=', so the single byte 'M' encodes as "TQ==".
      word = (word << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      out += k <= n ? kAlphabet[(word >> (18 - 6 * k)) & 0x3F] : '=';
    }
  }
  return out;
}

std::optional<std::string> Base64Decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t word = 0;
  // Counts the bits taken in but not yet emitted. A byte is emitted as soon as 8 are there, and
  // fewer than 8 left at the end are dropped: "TQ==" gives 12 bits, one byte 'M' and 4 dropped.
  int bits = 0;
  bool ended = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // After any '=', only blanks may follow; an alphabet character after it makes the whole text
    // fail.
    if (c == '=') {
      ended = true;
      continue;
    }
    const std::size_t at = kAlphabet.find(c);
    if (at == std::string_view::npos || ended) return std::nullopt;
    word = (word << 6) | static_cast<std::uint32_t>(at);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((word >> bits) & 0xFF);
    }
  }
  return out;
}

std::optional<TPersonPhoto> PhotoOf(const TExtras* extras) {
  const std::optional<TExtraProperty> photo = FirstPhoto(extras);
  if (!photo) return std::nullopt;
  // Base64 has no backslash: one is an escape some writers put before a comma.
  std::string value = photo->value;
  std::erase(value, '\\');
  TPersonPhoto out;
  std::string_view data;
  // With B or BASE64 the whole value is the data and TYPE names the kind, as in
  // ";ENCODING=b;TYPE=JPEG".
  const std::string encoding = Upper(Param(photo->params, "ENCODING"));
  if (encoding == "B" || encoding == "BASE64") {
    out.type = Upper(Param(photo->params, "TYPE"));
    data = value;
  } else if (Upper(std::string_view(value).substr(0, 5)) == "DATA:") {
    const std::size_t comma = value.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const std::string head = Upper(std::string_view(value).substr(5, comma - 5));
    if (head.size() < 7 || head.substr(head.size() - 7) != ";BASE64") return std::nullopt;
    const std::string mime = head.substr(0, head.size() - 7);
    if (mime.rfind("IMAGE/", 0) == 0) out.type = mime.substr(6);
    data = std::string_view(value).substr(comma + 1);
  } else {
    return std::nullopt;  // a link to the photo
  }
  std::optional<std::string> bytes = Base64Decoded(data);
  // An empty decode counts as no photo, so no zero-byte image is returned.
  if (!bytes || bytes->empty()) return std::nullopt;
  out.bytes = std::move(*bytes);
  return out;
}

std::optional<std::string> PhotoLinkOf(const TExtras* extras) {
  const std::optional<TExtraProperty> photo = FirstPhoto(extras);
  if (!photo) return std::nullopt;
  const std::string encoding = Upper(Param(photo->params, "ENCODING"));
  // Inline photos and, after blanks and tabs are trimmed, data: addresses are never links.
  if (encoding == "B" || encoding == "BASE64") return std::nullopt;
  std::string_view value = photo->value;
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  if (value.empty() || Upper(value.substr(0, 5)) == "DATA:") return std::nullopt;
  const std::string kind = Upper(Param(photo->params, "VALUE"));
  // An explicit VALUE=URI or URL returns the value without checking its form.
  if (kind == "URI" || kind == "URL") return std::string(value);
  // A 4.0 card gives an address without saying so: a scheme, then a colon.
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  const auto scheme_char = [&letter](char c) {
    return letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  };
  const std::size_t colon = value.find(':');
  const std::string_view scheme = value.substr(0, colon);
  if (colon == std::string_view::npos || colon == 0 || !letter(value.front()) ||
      !std::all_of(scheme.begin(), scheme.end(), scheme_char)) {
    return std::nullopt;
  }
  return std::string(value);
}

bool HasPhotoProperty(const TExtras* extras) { return FirstPhoto(extras).has_value(); }

void SetPhoto(TExtras& extras, const std::optional<TPersonPhoto>& photo) {
  std::vector<TExtraProperty> properties = extras.properties.Unpacked();
  const auto is_photo = [](const TExtraProperty& p) { return p.feeds == kNoField && p.Is("PHOTO"); };
  const auto first = std::find_if(properties.begin(), properties.end(), is_photo);
  // Taken before erasing. With no PHOTO, place equals the size, and the new one is appended at the
  // end; min keeps the insert point in range.
  const std::size_t place = static_cast<std::size_t>(first - properties.begin());
  std::erase_if(properties, is_photo);
  if (!photo) {
    extras.properties = TPropertyList(properties);
    return;
  }
  TExtraProperty property{"PHOTO", "", ""};
  const std::string type = Upper(photo->type);
  const auto version = extras.Value("VERSION");
  // A 4.0 card gets a lower-case data address such as "data:image/png;base64,…", or
  // application/octet-stream when the type is empty. Any other version, or none, gets
  // ";ENCODING=b" with an upper-case TYPE, which is left out when the type is empty.
  if (version && *version == "4.0") {
    std::string mime = "image/" + type;
    for (char& c : mime) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    property.value = "data:" + (type.empty() ? std::string("application/octet-stream") : mime) +
                     ";base64," + Base64Encoded(photo->bytes);
  } else {
    property.params = ";ENCODING=b" + (type.empty() ? std::string() : ";TYPE=" + type);
    property.value = Base64Encoded(photo->bytes);
  }
  properties.insert(properties.begin() + static_cast<std::ptrdiff_t>(std::min(place, properties.size())),
                    std::move(property));
  extras.properties = TPropertyList(properties);
}

}  // namespace cimtekercs
