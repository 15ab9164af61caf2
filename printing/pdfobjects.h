// A PDF file written front to back: numbered objects, their places kept for the cross-reference
// table that closes the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;
struct libdeflate_compressor;

namespace cimtekercs {

class PdfObjects {
 public:
  // Writes the header. `out` must stay open until Finish.
  explicit PdfObjects(QIODevice& out);
  ~PdfObjects();
  PdfObjects(const PdfObjects&) = delete;
  PdfObjects& operator=(const PdfObjects&) = delete;

  // A number for an object written later, in any order.
  int Reserve();
  // One whole object: `body` between "N 0 obj" and "endobj".
  void Object(int number, std::string_view body);
  // A stream object: `dict` holds the entries besides /Length and /Filter, `data` the stream
  // itself, compressed when `compress` (at a fast level: the file's bulk goes through here).
  void Stream(int number, std::string_view dict, std::string_view data, bool compress = true);
  // The cross-reference table and the trailer; every reserved object must have been written.
  void Finish(int catalog, int info);

 private:
  void Write(std::string_view bytes);
  void Start(int number);

  QIODevice& out_;
  std::vector<std::uint64_t> offsets_{0};  // by object number; 0 is the free list's head
  std::uint64_t written_ = 0;
  libdeflate_compressor* zip_ = nullptr;
  std::string zipped_;
};

// Appends numbers as PDF writes them: integers plainly, reals with at most four decimals.
void AppendInt(std::string& out, long long value);
void AppendReal(std::string& out, double value);

}  // namespace cimtekercs
