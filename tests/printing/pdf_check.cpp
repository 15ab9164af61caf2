/*
 * Reads back the PDF files the tests write. The page count comes from scanning the file's bytes.
 * Text, word boxes and the title come from running poppler's pdftotext and pdfinfo through a pipe
 * and parsing what they print. A tool that cannot be started or that fails adds a non-fatal test
 * failure, and whatever output was read, possibly empty, is still returned.
 */
#include "tests/printing/pdf_check.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "tests/phonebook/test_support.h"

namespace cimtekercs::testing {
namespace {

// Runs a poppler tool (scripts/install-deps.sh installs poppler-utils) and returns its output.
std::string Run(const std::string& command) {
  std::string out;
  // Standard error is discarded, and only standard output is read, in 4 KiB chunks until end of
  // file. A non-zero status from pclose then counts as a failure.
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = ::pclose(pipe);
  if (status != 0)
    ADD_FAILURE() << command << " failed (" << status << "); is poppler-utils installed?";
  return out;
}

std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

}  // namespace

int PdfPageCount(const std::string& path) {
  const std::string bytes = ReadBytes(path);
  const std::string key = "/Type /Page";
  int pages = 0;
  // Each "/Type /Page" counts unless a letter follows straight after it. For "/Type /Pages" the
  // byte after the key is 's', so that page-tree node is skipped. Only this exact spelling, with
  // one space, is matched.
  for (auto at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
    const auto after = at + key.size();
    if (after < bytes.size() && std::isalpha(static_cast<unsigned char>(bytes[after]))) continue;
    ++pages;  // not /Pages
  }
  return pages;
}

std::string PdfText(const std::string& path) {
  return Run("pdftotext -layout -enc UTF-8 " + Quoted(path) + " -");
}

std::vector<std::vector<PdfWord>> PdfWords(const std::string& path) {
  const std::string html = Run("pdftotext -bbox -enc UTF-8 " + Quoted(path) + " -");
  std::vector<std::vector<PdfWord>> pages;
  // Matches either a page's opening tag or a whole word element with its four coordinates. A page
  // tag opens a new list, and words seen before any page are dropped.
  static const std::regex item(
      R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (std::sregex_iterator it(html.begin(), html.end(), item), end; it != end; ++it) {
    const std::smatch& m = *it;
    if (m.str(0) == "<page ") {
      pages.emplace_back();
      continue;
    }
    if (pages.empty()) continue;
    pages.back().push_back({std::stod(m.str(1)), std::stod(m.str(2)), std::stod(m.str(3)),
                            std::stod(m.str(4)), m.str(5)});
  }
  return pages;
}

std::string PdfTitle(const std::string& path) {
  const std::string info = Run("pdfinfo -enc UTF-8 " + Quoted(path));
  const auto at = info.find("Title:");
  if (at == std::string::npos) return "";
  // 6 is the length of "Title:". The spaces after it are skipped, and the value runs to the end of
  // its line.
  auto begin = info.find_first_not_of(' ', at + 6);
  return info.substr(begin, info.find('\n', begin) - begin);
}

int Occurrences(const std::string& haystack, const std::string& needle) {
  int n = 0;
  // The search restarts one byte past each match, so overlapping matches count: "aa" occurs twice
  // in "aaa".
  for (auto at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    ++n;
  }
  return n;
}

}  // namespace cimtekercs::testing
