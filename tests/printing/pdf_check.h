// Reading back PDF files the tests print: page count, text, words with their places, metadata.
#pragma once

#include <string>
#include <vector>

namespace cimtekercs::testing {

// Counts the page objects in the file itself.
int PdfPageCount(const std::string& path);

// The text of every page by `pdftotext -layout`, pages separated by form feeds.
std::string PdfText(const std::string& path);

struct PdfWord {
  double x_min, y_min, x_max, y_max;  // points, from the page's top left corner
  std::string text;                   // UTF-8
};
// The words of every page with their boxes, by `pdftotext -bbox`.
std::vector<std::vector<PdfWord>> PdfWords(const std::string& path);

// The document's title by `pdfinfo`.
std::string PdfTitle(const std::string& path);

// How many times `needle` occurs in `haystack`.
int Occurrences(const std::string& haystack, const std::string& needle);

}  // namespace cimtekercs::testing
