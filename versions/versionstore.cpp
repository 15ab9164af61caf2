/*
 * Names, finds, counts and prunes the saved versions of books in one shared folder. VersionName
 * builds each file name from a hash of the book's real path, a UTC time stamp and the book's
 * readable name. ListVersions reads those names back: it keeps the entries whose key matches and
 * whose time parses, and sorts them newest first. PruneVersions works on that list, and Records
 * opens one version's file to count what it holds. VersionName takes a path already resolved,
 * while ListVersions resolves its own with RealBookPath, so both build the same key.
 */
#include "versions/versionstore.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "phonebook/adatlap.h"

namespace cimtekercs::versions {
namespace {

// Sixteen lowercase hex digits; with the dash KeyOf adds, a key is 17 characters and the time
// stamp begins right after it.
constexpr std::size_t kHashChars = 16;
constexpr std::size_t kTimeChars = 23;  // 20261217T114355.123456Z
// The stem is cut to at most this many bytes and an extension longer than kExtensionBytes is
// dropped, so a version's name stays bounded whatever the book is called.
constexpr std::size_t kStemBytes = 64;
constexpr std::size_t kExtensionBytes = 16;

std::string Hash(const std::string& text) {
  // FNV-1a: short, stable across builds and machines.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  // Sixteen digits plus the terminator snprintf writes; %016llx pads with zeros, so every hash has
  // the same width.
  char hex[kHashChars + 1];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

// The first `bytes` bytes of `text`, not cutting a UTF-8 character in two.
std::string CutUtf8(const std::string& text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  // Steps back over UTF-8 continuation bytes so the cut lands on a lead byte: with bytes = 64 and
  // byte 64 the second of a two-byte character, cut becomes 63 and that character is left out
  // whole.
  std::size_t cut = bytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

// The book's name as the readable end of its versions' names: control characters become "_".
std::string ReadableName(const std::string& real_path) {
  // A path with no slash gives npos, and npos + 1 wraps to 0, so the whole path is the name.
  std::string name = real_path.substr(real_path.rfind('/') + 1);
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  }
  const auto dot = name.rfind('.');
  std::string stem = name;
  std::string extension;
  // A name such as ".cir" whose only dot is its first character is all stem, with no extension.
  if (dot != std::string::npos && dot > 0) {
    stem = name.substr(0, dot);
    extension = name.substr(dot);
    // An over-long extension is dropped rather than cut; only the stem is cut.
    if (extension.size() > kExtensionBytes) extension.clear();
  }
  return CutUtf8(stem, kStemBytes) + extension;
}

std::string TimeText(std::int64_t time_us) {
  // E.g. time_us 1'000'000'000'000'123 gives 1'000'000'000 seconds, written
  // "20010909T014640.000123Z": 23 characters, as kTimeChars requires.
  const std::time_t seconds = static_cast<std::time_t>(time_us / 1'000'000);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d.%06lldZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<long long>(time_us % 1'000'000));
  return text;
}

// Accepts exactly kTimeChars characters with all nine fields read and 'T' and 'Z' in their places;
// any other text is no version name.
bool ParseTime(const std::string& text, std::int64_t& time_us) {
  std::tm utc{};
  long long micro = 0;
  char t = 0;
  char z = 0;
  if (text.size() != kTimeChars ||
      std::sscanf(text.c_str(), "%4d%2d%2d%c%2d%2d%2d.%6lld%c", &utc.tm_year, &utc.tm_mon,
                  &utc.tm_mday, &t, &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &micro, &z) != 9 ||
      t != 'T' || z != 'Z') {
    return false;
  }
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  // timegm reads the fields as UTC, undoing the gmtime_r of TimeText, so a name parses back to the
  // microsecond it was made from.
  time_us = static_cast<std::int64_t>(::timegm(&utc)) * 1'000'000 + micro;
  return true;
}

// The dash separates the fixed-width hash from the time stamp and ends the prefix ListVersions
// matches.
std::string KeyOf(const std::string& real_path) {
  return Hash(real_path) + "-";
}

}  // namespace

std::uint64_t TVersion::Records() const {
  // A vCard book's version counts its cards; a .cir book's, its whole records.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  // A version that cannot be opened is counted as fixed-size records from its size alone.
  if (file == nullptr) return size / kRecordSize;
  std::uint64_t cards = 0;
  bool vcard = false;
  bool first = true;
  char line[256];
  // The first non-blank line decides the kind: when it does not begin BEGIN:VCARD (in any case),
  // the loop stops and the count falls back to size / kRecordSize.
  while (std::fgets(line, sizeof line, file) != nullptr) {
    std::string_view text(line);
    // Drops a UTF-8 byte order mark from the start of the first line.
    if (first && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const bool blank = text.find_first_not_of(" \t\r\n") == std::string_view::npos;
    if (first && blank) continue;
    const bool begins_card = text.size() >= 11 && ::strncasecmp(text.data(), "BEGIN:VCARD", 11) == 0;
    if (first && !begins_card) break;
    first = false;
    vcard = true;
    // The bool adds 1 for a line that starts a card, 0 otherwise.
    cards += begins_card;
    // A line longer than the buffer goes on in the next read: only its start can begin a card.
    while (text.back() != '\n' && std::fgets(line, sizeof line, file) != nullptr) {
      text = line;
    }
  }
  std::fclose(file);
  // E.g. a vCard file with three cards gives 3; any other file of ten records and a few stray
  // bytes gives 10.
  return vcard ? cards : size / kRecordSize;
}

std::string VersionsFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // Only an absolute XDG_DATA_HOME counts; otherwise HOME is used, and with neither the result is
  // empty.
  if (data != nullptr && data[0] == '/') return std::string(data) + "/cimtekercs/versions";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return {};
  return std::string(home) + "/.local/share/cimtekercs/versions";
}

std::string RealBookPath(const std::string& book_path) {
  char resolved[PATH_MAX];
  if (::realpath(book_path.c_str(), resolved) != nullptr) return resolved;
  const auto slash = book_path.rfind('/');
  // For a book that is not there, "notes.cir" resolves the current folder; for "/x.cir" the folder
  // is empty, becomes "/", and the result is "/x.cir", not "//x.cir".
  const std::string folder = slash == std::string::npos ? "." : book_path.substr(0, slash);
  const std::string name = book_path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (::realpath(folder.empty() ? "/" : folder.c_str(), resolved) != nullptr) {
    const std::string base = resolved;
    return (base == "/" ? base : base + "/") + name;
  }
  // When even the folder cannot be resolved, the path is used as given.
  return book_path;
}

std::string VersionName(const std::string& real_path, std::int64_t time_us) {
  return KeyOf(real_path) + TimeText(time_us) + "-" + ReadableName(real_path);
}

std::vector<TVersion> ListVersions(const std::string& book_path) {
  std::vector<TVersion> versions;
  const std::string folder = VersionsFolder();
  if (folder.empty()) return versions;
  const std::string key = KeyOf(RealBookPath(book_path));
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return versions;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // The name must be longer than key plus time, so something follows the time stamp; with the
    // 17-character key, the time is characters 17 to 39.
    if (name.size() <= key.size() + kTimeChars || name.compare(0, key.size(), key) != 0) continue;
    TVersion version;
    if (!ParseTime(name.substr(key.size(), kTimeChars), version.time_us)) continue;
    version.path = folder + "/" + name;
    struct stat st {};
    // lstat rather than stat: a symbolic link or a folder with a matching name is not listed.
    if (::lstat(version.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    version.size = static_cast<std::uint64_t>(st.st_size);
    versions.push_back(std::move(version));
  }
  ::closedir(dir);
  // On the same microsecond, paths order descending, so every call gives the same order.
  std::sort(versions.begin(), versions.end(), [](const TVersion& a, const TVersion& b) {
    return a.time_us != b.time_us ? a.time_us > b.time_us : a.path > b.path;
  });
  return versions;
}

void PruneVersions(const std::string& book_path, std::int64_t now_us,
                   const TVersionSettings& settings) {
  const std::vector<TVersion> versions = ListVersions(book_path);
  const std::int64_t oldest_kept =
      now_us - std::chrono::duration_cast<std::chrono::microseconds>(settings.keep_age).count();
  // The first keep_count versions stay whatever their age; past them, only those older than
  // keep_age go. With keep_count 20 and 25 versions, each of the last five is unlinked if old, and
  // unlink's result is ignored.
  for (std::size_t i = settings.keep_count; i < versions.size(); ++i) {
    if (versions[i].time_us < oldest_kept) ::unlink(versions[i].path.c_str());
  }
}

// System clock wall time, in the microseconds since the epoch that version names store.
std::int64_t NowMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace cimtekercs::versions
