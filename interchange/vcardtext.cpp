#include "interchange/vcardtext.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace cimtekercs::interchange {
namespace {

constexpr std::size_t kLineOctets = kFoldAt;

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string Unescaped(std::string_view value) {
  if (value.find('\\') == std::string_view::npos) return std::string(value);
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    switch (next) {
      case 'n':
      case 'N':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
      case ',':
      case ';':
      case ':':
      case '"':
        out += next;
        break;
      default:
        out += '\\';
        out += next;
    }
  }
  return out;
}

void AppendEscaped(std::string& out, std::string_view text) {
  // Runs without anything to escape go at once.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\' && c != ',' && c != ';' && c != '\n' && c != '\r') continue;
    out.append(text.substr(run, i - run));
    out += '\\';
    out += c == '\n' ? 'n' : c == '\r' ? 'r' : c;
    run = i + 1;
  }
  out.append(text.substr(run));
}

std::string ExactAddressValue(std::string_view utca, std::string_view hazsz,
                              std::string_view orszag) {
  // Parts apart at escaped line breaks, a form a server's rewrite of the value keeps; a part that
  // holds a line break itself takes the older form, parts apart at plain ';'.
  const bool break_inside = (utca.find('\n') != std::string_view::npos) ||
                            (hazsz.find('\n') != std::string_view::npos) ||
                            (orszag.find('\n') != std::string_view::npos);
  const std::string_view separator = break_inside ? ";" : "\\n";
  std::string out;
  AppendEscaped(out, utca);
  out += separator;
  AppendEscaped(out, hazsz);
  out += separator;
  AppendEscaped(out, orszag);
  return out;
}

std::vector<std::string> ExactAddressParts(std::string_view value) {
  const std::string text = Unescaped(value);
  std::vector<std::string> parts(1);
  const auto split_at = [&](char separator) {
    for (const char c : text) {
      if (c == separator) {
        parts.emplace_back();
      } else {
        parts.back() += c;
      }
    }
    return parts;
  };
  // The older form first: components split at plain ';' (a line break within them escaped).
  bool unescaped_semicolon = false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\') {
      ++i;
    } else if (value[i] == ';') {
      unescaped_semicolon = true;
    }
  }
  if (unescaped_semicolon) return SplitStructured(value, false);
  // Split at line breaks, or at every ';' where a server escaped them in the older form.
  return split_at(text.find('\n') != std::string::npos ? '\n' : ';');
}

std::vector<std::string> SplitStructured(std::string_view value, bool lists) {
  std::vector<std::string> components;
  std::string component;
  std::size_t start = 0;
  // The values of one component's list are joined by a blank; empty ones add nothing.
  const auto end_value = [&](std::size_t end) {
    const std::string text = Unescaped(value.substr(start, end - start));
    if (!text.empty() && !component.empty()) component += ' ';
    component += text;
    start = end + 1;
  };
  for (std::size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] == '\\') {
      ++i;
      continue;
    }
    if (i == value.size() || value[i] == ';') {
      end_value(i);
      components.push_back(std::move(component));
      component.clear();
    } else if (lists && value[i] == ',') {
      end_value(i);
    }
  }
  return components;
}

void AppendFolded(std::string& out, std::string_view line) {
  std::size_t room = kLineOctets;
  while (line.size() > room) {
    std::size_t cut = room;
    // Never inside a character, nor right after a '=' (a reader may take it for a soft line break
    // of quoted-printable).
    while (cut > 0 && (IsContinuationByte(line[cut]) || line[cut - 1] == '=')) --cut;
    if (cut == 0) cut = room;  // no such place: stray continuation bytes
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kLineOctets - 1;
  }
  out.append(line);
  out += "\r\n";
}

void AppendPropertyLine(std::string& out, std::string_view name, std::string_view params,
                        std::string_view value) {
  if (name.size() + params.size() + 1 + value.size() <= kFoldAt) {
    // A line that needs no folding goes straight out.
    out.append(name).append(params).append(1, ':').append(value).append("\r\n");
    return;
  }
  std::string line;
  line.reserve(name.size() + params.size() + 1 + value.size());
  line.append(name).append(params).append(1, ':').append(value);
  AppendFolded(out, line);
}

bool WrittenAsPropertyLine(std::string_view written, std::string_view name, std::string_view params,
                           std::string_view value, std::string& scratch) {
  const std::size_t size = name.size() + params.size() + 1 + value.size();
  if (size <= kFoldAt) {
    if (written.size() != size + 2) return false;
    std::string_view rest = written;
    for (const std::string_view part :
         {name, params, std::string_view(":"), value, std::string_view("\r\n")}) {
      if (rest.substr(0, part.size()) != part) return false;
      rest.remove_prefix(part.size());
    }
    return true;
  }
  // A folded line is seldom: made whole, then compared.
  if (written.size() < size) return false;
  scratch.clear();
  AppendPropertyLine(scratch, name, params, value);
  return written == scratch;
}

namespace {

std::string UrnUuid(std::uint64_t high, std::uint64_t low, unsigned version) {
  high = (high & ~0xF000ull) | (std::uint64_t{version} << 12);
  low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48);  // the variant of RFC 4122
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx",
                static_cast<unsigned>(high >> 32), static_cast<unsigned>((high >> 16) & 0xFFFF),
                static_cast<unsigned>(high & 0xFFFF), static_cast<unsigned>(low >> 48),
                static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
  return std::string("urn:uuid:") + text;
}

// FNV-1a, 64 bits, from `basis`.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t basis) {
  std::uint64_t hash = basis;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace

std::string NewUrnUuid() {
  static std::mt19937_64 random{std::random_device{}()};
  const std::uint64_t high = random();
  return UrnUuid(high, random(), 4);
}

std::string ContentUrnUuid(std::string_view content) {
  // Two hashes of the text from two starting points: 122 bits in all.
  return UrnUuid(Fnv1a(content, 0xcbf29ce484222325ull), Fnv1a(content, 0x84222325cbf29ce4ull), 8);
}

}  // namespace cimtekercs::interchange
