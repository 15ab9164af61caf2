#include "interchange/vcardbook.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>

#include "interchange/addressrules.h"
#include "interchange/contactparts.h"
#include "interchange/tornend.h"
#include "interchange/vcard4form.h"
#include "interchange/vcardreader.h"
#include "interchange/vcardtext.h"
#include "interchange/vcardwrapper.h"
#include "phonebook/ansitext.h"
#include "phonebook/hugepages.h"
#include "phonebook/ioerror.h"

namespace cimtekercs::interchange {
namespace {

constexpr std::size_t kTextBytes = offsetof(TAdatlap, prev);

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperAscii(x) == UpperAscii(y);
         });
}

std::string_view WithoutGroup(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

std::string Structured(std::initializer_list<std::string_view> components) {
  std::string out;
  bool first = true;
  for (const auto component : components) {
    if (!first) out += ';';
    first = false;
    AppendEscaped(out, component);
  }
  return out;
}

std::string Escaped(std::string_view text) {
  std::string out;
  AppendEscaped(out, text);
  return out;
}

// A structured value's components as the card writes them, escapes and lists kept.
std::vector<std::string> RawComponents(std::string_view value) {
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == ';') {
      parts.emplace_back();
      continue;
    }
    if (value[i] == '\\' && i + 1 < value.size()) parts.back() += value[i++];
    parts.back() += value[i];
  }
  return parts;
}

std::string Part(const std::vector<std::string>& parts, std::size_t i) {
  return i < parts.size() ? parts[i] : std::string();
}

// Now, as REV writes a time stamp.
std::string NowStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[24];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

std::string_view SlotProperty(std::uint8_t field) {
  return field < kFieldEmail ? "TEL" : field < kFieldWeb ? "EMAIL" : "URL";
}

class Regenerator {
 public:
  Regenerator(const TAdatlap& record, const TExtras* old) : record_(record) {
    if (old != nullptr) extras_ = *old;
    for (std::uint8_t f = 0; f < kFieldCount; ++f) {
      changed_[f] = old == nullptr || old->field_hashes[f] != FieldHash(record, f);
      text_[f] = FieldTextOf(record, old, f);
      if (text_[f] != ansitext::ToUtf8(RecordFieldBytes(record, f))) {
        extras_.whole.push_back({f, text_[f]});
      }
    }
    if (old != nullptr) {
      // Only the whole texts that still hold; they were pushed after the old ones.
      extras_.whole.erase(extras_.whole.begin(),
                          extras_.whole.begin() + static_cast<std::ptrdiff_t>(old->whole.size()));
    }
    const auto version = extras_.Value("VERSION");
    version4_ = version && *version == "4.0";
    for (const TPropertyView p : extras_.properties) {
      if (EqualsNoCase(WithoutGroup(p.name), "N")) {
        suffix_ = SuffixText(Part(RawComponents(p.value), 4));
        break;
      }
    }
  }

  TExtras Run() && {
    std::vector<TExtraProperty> out;
    for (auto& p : extras_.properties.Unpacked()) {
      if (p.feeds == kNoField) {
        out.push_back(std::move(p));
        continue;
      }
      // A property whose fields did not change stays as the card gave it.
      const std::string_view name = WithoutGroup(p.name);
      const bool name_changed = Changed({kFieldVnev, kFieldKnev, kFieldEnev});
      const bool address_changed = Changed({4, 5, 6, kFieldUtca, kFieldHazsz});
      // Only the first N and FN are the record's: a card's further ones (the name in another
      // language, under an ALTID) have no field and stay as they came.
      if (EqualsNoCase(name, "N")) {
        if (!has_n_ && name_changed) p.value = NameValue(RawComponents(p.value));
        has_n_ = true;
      } else if (EqualsNoCase(name, "FN")) {
        if (has_fn_) {
          out.push_back(std::move(p));
          continue;
        }
        has_fn_ = true;
        if (name_changed) p.value = Escaped(FormattedName());
      } else if (EqualsNoCase(name, "ADR")) {
        if (has_adr_ || !HasAddress()) continue;
        has_adr_ = true;
        if (!address_changed) {
          out.push_back(std::move(p));
          continue;
        }
        p.value = AddressValue(RawComponents(p.value));
        out.push_back(std::move(p));
        AddExactAddress(out);
        continue;
      } else if (p.feeds >= kFieldTel && p.feeds < kFieldCount) {
        if (text_[p.feeds].empty() || done_[p.feeds]) continue;
        done_[p.feeds] = true;
        if (changed_[p.feeds]) p.value = SlotValue(p.feeds, p.value);
      } else if (address_changed) {
        continue;  // the exact address: written after its ADR
      }
      out.push_back(std::move(p));
    }
    // What the card lacks, after its version: the name first, as cards begin.
    auto front = std::find_if(out.begin(), out.end(),
                              [](const auto& p) { return EqualsNoCase(WithoutGroup(p.name), "VERSION"); });
    front = front == out.end() ? out.begin() : std::next(front);
    if (!has_fn_) front = std::next(out.insert(front, {"FN", "", Escaped(FormattedName()), kFieldKnev}));
    if (!has_n_) out.insert(front, {"N", "", NameValue({}), kFieldVnev});
    if (!has_adr_ && HasAddress()) {
      out.push_back({"ADR", "", AddressValue({}), kFieldUtca});
      AddExactAddress(out);
    }
    for (std::uint8_t f = kFieldTel; f < kFieldCount; ++f) {
      if (done_[f] || text_[f].empty()) continue;
      std::string params = f < kFieldEmail && version4_ ? ";VALUE=text" : "";
      out.push_back({std::string(SlotProperty(f)), std::move(params), Escaped(text_[f]), f});
    }
    extras_.properties = TPropertyList(out);
    extras_.Sync(record_);
    return std::move(extras_);
  }

 private:
  const std::string& T(std::uint8_t f) const { return text_[f]; }
  bool Changed(std::initializer_list<std::uint8_t> fields) const {
    return std::any_of(fields.begin(), fields.end(), [&](std::uint8_t f) { return changed_[f]; });
  }

  // The record's given name field holds the given name, then any further ones. The suffixes
  // stay as the card wrote them (`old` as RawComponents gives it), a list a list.
  std::string NameValue(const std::vector<std::string>& old) const {
    const GivenNames names = SplitGivenNames(T(kFieldKnev));
    return Structured({T(kFieldVnev), names.given, names.additional, T(kFieldEnev)}) + ';' +
           Part(old, 4);
  }

  // Surname first, as the record holds the name and a Hungarian reads it; the card's name suffix
  // (which the record has no field for) after it: "dr. Kiss Anna PhD".
  std::string FormattedName() const {
    std::string name;
    for (const std::uint8_t f : {kFieldEnev, kFieldVnev, kFieldKnev}) {
      if (T(f).empty()) continue;
      if (!name.empty()) name += ' ';
      name += T(f);
    }
    if (!name.empty() && !suffix_.empty()) name += ' ' + suffix_;
    return name;
  }

  // The suffixes of N as text: its list's items (unescaped) joined by ", ".
  static std::string SuffixText(const std::string& raw) {
    std::string out, item;
    const auto flush = [&] {
      const std::string text = Unescaped(item);
      if (!text.empty()) out += (out.empty() ? "" : ", ") + text;
      item.clear();
    };
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == ',') {
        flush();
        continue;
      }
      if (raw[i] == '\\' && i + 1 < raw.size()) item += raw[i++];
      item += raw[i];
    }
    flush();
    return out;
  }

  bool HasAddress() const {
    return !T(kFieldUtca).empty() || !T(kFieldHazsz).empty() || !T(5).empty() || !T(6).empty() ||
           !T(4).empty();
  }

  // The PO box, extended address and region stay as the card wrote them (`old` as
  // RawComponents gives it).
  std::string AddressValue(const std::vector<std::string>& old) const {
    return Part(old, 0) + ';' + Part(old, 1) + ';' +
           Structured({JoinStreet(T(kFieldUtca), T(kFieldHazsz)), T(5)}) + ';' + Part(old, 4) +
           ';' + Structured({T(6), CountryForFile(T(4))});
  }

  void AddExactAddress(std::vector<TExtraProperty>& out) const {
    if (AddressSurvivesFile(T(kFieldUtca), T(kFieldHazsz), T(4))) return;
    out.push_back({std::string(kExactAddressProperty), "",
                   ExactAddressValue(T(kFieldUtca), T(kFieldHazsz), T(4)), kFieldHazsz});
  }

  // A tel: URI stays one, with what followed its number (";ext=12").
  std::string SlotValue(std::uint8_t f, const std::string& old) const {
    if (f < kFieldEmail && old.size() >= 4 && EqualsNoCase(std::string_view(old).substr(0, 4), "tel:")) {
      std::string number = T(f);
      std::replace(number.begin(), number.end(), ' ', '-');
      const std::size_t semi = old.find(';');
      return "tel:" + number + (semi == std::string::npos ? "" : old.substr(semi));
    }
    return Escaped(T(f));
  }

  const TAdatlap& record_;
  TExtras extras_;
  std::array<std::string, kFieldCount> text_;
  std::array<bool, kFieldCount> done_{};
  std::array<bool, kFieldCount> changed_{};
  std::string suffix_;  // the card's name suffix, as text
  bool version4_ = false;
  bool has_n_ = false, has_fn_ = false, has_adr_ = false;
};

// Whether `line` begins a line at `i` of `text` (at 0 only when `text` is the file's start or as
// far back as the search goes).
bool LineAt(std::string_view text, std::size_t i, bool widest, std::string_view line) {
  return (i == 0 ? widest : text[i - 1] == '\n') && EqualsNoCase(text.substr(i, line.size()), line);
}

// Where the next card goes: after the last "END:VCARD" line, found within the file's last few
// megabytes (a card bigger than that is appended after). The last card ends near the end: the
// search reads a little of the file first and goes further back only when it finds nothing. In a
// `wrapped` book without a card, the card goes where the wrapper ends.
std::uint64_t AppendOffset(const RecordFile& file, bool wrapped, bool* needs_line_end) {
  constexpr std::size_t kTail = 4u << 20;
  const std::uint64_t size = file.Size();
  *needs_line_end = false;
  if (size == 0) return 0;
  std::string tail;
  for (std::size_t window = 64u << 10;; window = std::min(window * 4, kTail)) {
    const std::uint64_t from = size > window ? size - window : 0;
    // Only the widest look takes a match at its very start for the start of a line.
    const bool widest = from == 0 || window == kTail;
    tail.resize(static_cast<std::size_t>(size - from));
    tail.resize(file.ReadAt(from, tail.data(), tail.size()));
    std::size_t at = std::string::npos;
    std::size_t wrapper_end = std::string::npos;
    for (std::size_t i = tail.size(); i-- > 0;) {
      if (tail[i] != 'E' && tail[i] != 'e') continue;
      if (LineAt(tail, i, widest, "END:VCARD")) {
        at = i;
        break;
      }
      if (wrapped && LineAt(tail, i, widest, "END:VADDRESSBOOK")) wrapper_end = i;
    }
    if (at == std::string::npos) {
      if (!widest) continue;
      if (wrapper_end != std::string::npos) return from + wrapper_end;
      *needs_line_end = !tail.empty() && tail.back() != '\n';
      return size;
    }
    std::size_t end = at + 9;
    while (end < tail.size() && (tail[end] == ' ' || tail[end] == '\t')) ++end;
    if (end < tail.size() && tail[end] == '\r') ++end;
    if (end < tail.size() && tail[end] == '\n') {
      ++end;
    } else {
      *needs_line_end = true;
    }
    return from + end;
  }
}

}  // namespace

TExtras RegeneratedExtras(const TAdatlap& record, const TExtras* extras) {
  return Regenerator(record, extras).Run();
}

void AppendBookCard(std::string& out, const TAdatlap& record, const TExtras* extras, bool as_read) {
  TExtras regenerated;
  if (extras == nullptr || !extras->SyncedWith(record)) {
    regenerated = RegeneratedExtras(record, extras);
    extras = &regenerated;
  } else if (const std::string_view bytes = as_read ? extras->OriginalBytes() : std::string_view();
             !bytes.empty()) {
    out += bytes;
    // The last card of a file may lack its line end; the card after it must not join its END
    // line. The card's own line end, as its first line has it (CR CR LF too).
    if (bytes.back() != '\n' && bytes.back() != '\r') {
      const std::size_t end = bytes.find_first_of("\r\n");
      const std::string_view from_end =
          end == std::string_view::npos ? std::string_view("\n") : bytes.substr(end, 3);
      out += from_end[0] == '\n'                  ? "\n"
             : from_end.substr(0, 2) == "\r\n"     ? "\r\n"
             : from_end == "\r\r\n"               ? "\r\r\n"
                                                   : "\r";
    }
    return;
  }
  const auto version = extras->Value("VERSION");
  out += "BEGIN:VCARD\r\n";
  out += version && *version == "4.0" ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
  for (const TPropertyView p : extras->properties) {
    if (EqualsNoCase(WithoutGroup(p.name), "VERSION")) continue;
    AppendPropertyLine(out, p.name, p.params, p.value);
  }
  out += "END:VCARD\r\n";
}

void WriteBookCards(const RecordStore& records, const ExtrasColumn& extras, const TextSink& sink,
                    bool as_read) {
  std::string out;
  // Room for the usual cards at once; pages of it never written cost nothing.
  ReserveWithHugePages(out, records.Size() * 512);
  std::size_t index = 0;
  records.ForEachRun([&](const TAdatlap* first, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, ++index) {
      const TExtras* e = extras.Get(index);
      static const TAdatlap kZero = TAdatlap::Zeroed();
      if (e == nullptr && std::memcmp(&first[i], &kZero, kTextBytes) == 0) continue;
      AppendBookCard(out, first[i], e, as_read);
      PassOn(out, sink);
    }
  });
  PassOn(out, sink, true);
}

std::string WriteVCardBook(const RecordStore& records, const ExtrasColumn& extras, bool as_read) {
  std::string out;
  WriteBookCards(
      records, extras, [&out](std::string_view block) { out += block; }, as_read);
  return out;
}

void WriteVCardBook(const RecordSource& records, bool version4, const TextSink& sink) {
  std::string out;
  out.reserve(kTextBlock + 8192);
  std::string three;  // a 4.0 card as 3.0 writes it, for its UID
  records.ForEachRun(0, false, [&](const TAdatlap* first, std::size_t count, std::size_t index) {
    for (std::size_t i = 0; i < count; ++i) {
      const TExtras* e = records.ExtrasAt(index + i);
      static const TAdatlap kZero = TAdatlap::Zeroed();
      if (e == nullptr && std::memcmp(&first[i], &kZero, kTextBytes) == 0) continue;
      const std::size_t start = out.size();
      if (!version4) {
        AppendBookCard(out, first[i], e);
      } else {
        const TExtras four =
            AsVCard4(e && e->SyncedWith(first[i]) ? *e : RegeneratedExtras(first[i], e));
        AppendBookCard(out, first[i], &four);
      }
      // A card without UID gets one made from its text as 3.0 writes it, the same in every
      // export of either version (the book keeps the card as it came).
      if (e == nullptr || !e->Value("UID")) {
        constexpr std::string_view kEnd = "END:VCARD\r\n";
        if (version4) {
          three.clear();
          AppendBookCard(three, first[i], e);
        }
        const std::string uid =
            "UID:" +
            ContentUrnUuid(version4 ? std::string_view(three) : std::string_view(out).substr(start)) +
            "\r\n";
        out.insert(out.size() - kEnd.size(), uid);
      }
      PassOn(out, sink);
    }
    return true;
  });
  PassOn(out, sink, /*last=*/true);
}

VCardBookRead LoadVCardBook(std::string_view bytes, RecordStore& store, ExtrasColumn& extras,
                            bool give_uids, bool keep_bytes) {
  // The records go into the store batch by batch as they are read, never all of them twice; in
  // runs as big as the store grants, so that a big book gets huge pages, with the link words that
  // appending one by one sets.
  const std::size_t first = store.Size();
  const auto take = [&store](std::vector<TAdatlap>& batch) {
    for (std::size_t next = 0; next < batch.size();) {
      std::size_t granted = 0;
      TAdatlap* run = store.Reserve(batch.size() - next, &granted);
      for (std::size_t k = 0; k < granted; ++k) {
        const auto at = static_cast<std::uint32_t>(store.Size() + k);
        std::memcpy(&run[k], &batch[next + k], kTextBytes);
        run[k].SetPrevLink(at);
        run[k].SetNextLink(at + 2);
      }
      store.CommitReserved(granted);
      next += granted;
    }
  };
  // A card a stopped writer left at the end was never committed: the cards before it are read.
  VCardBookRead read;
  read.torn_at = TornCardAt(bytes);
  ImportResult cards =
      ReadVCardBook(bytes.substr(0, read.torn_at.value_or(bytes.size())), give_uids, take, keep_bytes);
  if (read.torn_at) {
    read.torn_end = TornCardText(cards.RecordsMade() + 1, bytes.size() - *read.torn_at);
  }
  for (std::size_t i = 0; i < cards.extras.size(); ++i) {
    extras.Set(first + i, std::move(cards.extras[i]), store.Size());
  }
  read.damage = std::move(cards.damage);
  read.wrapper = std::move(cards.wrapper);
  return read;
}

bool TVCardStorage::Read(const RecordFile& file, RecordStore& store, ExtrasColumn& extras,
                         const ReadProgress& progress, std::vector<std::string>& skipped) {
  if (progress && !progress(0, 1)) return false;
  std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
  bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
  // No card gets a UID by being read: a card nothing changes goes back as it came.
  VCardBookRead read =
      LoadVCardBook(bytes, store, extras, /*give_uids=*/false, /*keep_bytes=*/true);
  bytes = std::string();
  skipped.insert(skipped.end(), read.damage.begin(), read.damage.end());
  if (!read.torn_end.empty()) skipped.push_back(read.torn_end);
  if (!read.damage.empty()) throw TIOError(kReadBeyondEnd);
  torn_at_ = read.torn_at;
  wrapper_ = std::move(read.wrapper);
  if (progress) progress(1, 1);
  return true;
}

std::string TVCardStorage::BookBytes(const RecordStore& store, const ExtrasColumn& extras) const {
  // The cards nothing changed as they came.
  if (wrapper_.empty()) return WriteVCardBook(store, extras, /*as_read=*/true);
  // The wrapper's beginning and properties, the cards, its end.
  const std::size_t begin = wrapper_.size() - kWrapperEnd.size();
  std::string out = wrapper_.substr(0, begin);
  WriteBookCards(
      store, extras, [&out](std::string_view block) { out += block; }, /*as_read=*/true);
  out += kWrapperEnd;
  return out;
}

void TVCardStorage::KeepFormOf(const TBookStorage& before) {
  if (const auto* book = dynamic_cast<const TVCardStorage*>(&before)) wrapper_ = book->wrapper_;
}

void TVCardStorage::WriteWhole(RecordFile& file, const std::string& path, const RecordStore& store,
                               const ExtrasColumn& extras, mode_t new_mode) {
  const std::string bytes = BookBytes(store, extras);
  ReplaceBook(
      file, path,
      [&](RecordFile& to, bool) {
        to.WriteAt(0, bytes.data(), bytes.size());
        return static_cast<std::uint64_t>(bytes.size());
      },
      new_mode, TNoNewFile::kRefuse);
  torn_at_.reset();  // the torn card is left out
}

void TVCardStorage::WriteNew(RecordFile& file, const std::string& path, const RecordStore& store,
                             const ExtrasColumn& extras, mode_t new_mode) {
  const std::string bytes = BookBytes(store, extras);
  WriteNewContent(
      file, path,
      [&](RecordFile& to, bool) {
        to.WriteAt(0, bytes.data(), bytes.size());
        return static_cast<std::uint64_t>(bytes.size());
      },
      new_mode);
  torn_at_.reset();
}

void TVCardStorage::Append(RecordFile& file, const TAdatlap& record, const TExtras* extras) {
  bool needs_line_end = false;
  // The torn card the reading found begins a line; the end is looked for only without one.
  const std::uint64_t end = torn_at_ && *torn_at_ <= file.Size()
                                ? *torn_at_
                                : AppendOffset(file, !wrapper_.empty(), &needs_line_end);
  torn_at_.reset();  // written over, or cut off with a failed write
  std::string card = needs_line_end ? "\r\n" : "";
  AppendBookCard(card, record, extras, /*as_read=*/true);
  if (!wrapper_.empty()) card += kWrapperEnd;  // the wrapper ends after its last card
  try {
    file.WriteAt(end, card.data(), card.size());
    file.Truncate(end + card.size());  // a torn card behind it goes
    file.Sync();
  } catch (...) {
    try {
      file.Truncate(end);
    } catch (...) {
      // The write error is the one worth reporting.
    }
    throw;
  }
}

ExtrasPtr TVCardStorage::Stamped(const TAdatlap& record, ExtrasPtr extras, bool changed) {
  const bool current = extras && extras->SyncedWith(record);
  // A card nothing changed stays as it is, without a UID too: its bytes go back as they came.
  if (!changed && current) return extras;
  TExtras stamped = RegeneratedExtras(record, extras.get());
  stamped.original = {};  // they no longer say what the card says
  if (!stamped.Value("UID")) stamped.properties.push_back({"UID", "", NewUrnUuid()});
  if (changed || !stamped.Value("REV")) stamped.Set("REV", NowStamp());
  return std::make_shared<const TExtras>(std::move(stamped));
}

bool HasVCardName(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
  const std::string_view ext = std::string_view(path).substr(dot + 1);
  return EqualsNoCase(ext, "vcf") || EqualsNoCase(ext, "vcard");
}

void InstallBookKinds() {
  SetBookStorageChooser([](const std::string& path, bool to_replace) -> std::unique_ptr<TBookStorage> {
    if (!to_replace) {
      try {
        const RecordFile file = RecordFile::OpenForReading(path);
        if (file.Size() > 0) {
          char head[512];
          const std::size_t n = file.ReadAt(0, head, sizeof head);
          // A file that begins with "BEGIN:" is a vCard book, or text read as one and named
          // damaged, never 896-byte records.
          if (BeginsWithBegin(std::string_view(head, n))) return std::make_unique<TVCardStorage>();
          return nullptr;
        }
      } catch (const TIOError&) {
        // A missing file goes by its name.
      }
    }
    if (HasVCardName(path)) return std::make_unique<TVCardStorage>();
    return nullptr;
  });
}

}  // namespace cimtekercs::interchange
