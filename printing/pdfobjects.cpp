#include "printing/pdfobjects.h"

#include <QIODevice>
#include <libdeflate.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace cimtekercs {
namespace {

// Level 1 keeps the writing ahead of everything else the job does, at about a fifth of the
// text's size; higher levels win a few per cent of size for half as much time again or more.
constexpr int kZipLevel = 1;

}  // namespace

void AppendInt(std::string& out, long long value) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

void AppendReal(std::string& out, double value) {
  const double rounded = std::round(value * 10000) / 10000;
  if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e15) {
    AppendInt(out, static_cast<long long>(rounded));
    return;
  }
  char buffer[48];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 4).ptr;
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  out.append(buffer, end);
}

PdfObjects::PdfObjects(QIODevice& out) : out_(out) {
  zip_ = libdeflate_alloc_compressor(kZipLevel);
  if (zip_ == nullptr) throw std::bad_alloc();
  // The comment's bytes above 127 mark the file as binary for programs that look.
  Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

PdfObjects::~PdfObjects() {
  libdeflate_free_compressor(zip_);
}

int PdfObjects::Reserve() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size() - 1);
}

void PdfObjects::Write(std::string_view bytes) {
  // A failed write is kept by the device (the PDF file reports it when it is finished).
  out_.write(bytes.data(), static_cast<qint64>(bytes.size()));
  written_ += bytes.size();
}

void PdfObjects::Start(int number) {
  offsets_.at(static_cast<std::size_t>(number)) = written_;
  std::string head;
  AppendInt(head, number);
  head += " 0 obj\n";
  Write(head);
}

void PdfObjects::Object(int number, std::string_view body) {
  Start(number);
  Write(body);
  Write("\nendobj\n");
}

void PdfObjects::Stream(int number, std::string_view dict, std::string_view data, bool compress) {
  std::string_view stored = data;
  if (compress) {
    zipped_.resize(libdeflate_zlib_compress_bound(zip_, data.size()));
    const std::size_t size =
        libdeflate_zlib_compress(zip_, data.data(), data.size(), zipped_.data(), zipped_.size());
    if (size == 0) throw std::runtime_error("Compression failed");
    stored = std::string_view(zipped_.data(), size);
  }
  Start(number);
  std::string head = "<<";
  head += dict;
  head += " /Length ";
  AppendInt(head, static_cast<long long>(stored.size()));
  if (compress) head += " /Filter /FlateDecode";
  head += " >>\nstream\n";
  Write(head);
  Write(stored);
  Write("\nendstream\nendobj\n");
}

void PdfObjects::Finish(int catalog, int info) {
  const std::uint64_t xref = written_;
  std::string table = "xref\n0 ";
  AppendInt(table, static_cast<long long>(offsets_.size()));
  table += "\n0000000000 65535 f \n";
  char entry[32];
  for (std::size_t i = 1; i < offsets_.size(); ++i) {
    std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                  static_cast<unsigned long long>(offsets_[i]));
    table += entry;
  }
  table += "trailer\n<< /Size ";
  AppendInt(table, static_cast<long long>(offsets_.size()));
  table += " /Root ";
  AppendInt(table, catalog);
  table += " 0 R /Info ";
  AppendInt(table, info);
  table += " 0 R >>\nstartxref\n";
  AppendInt(table, static_cast<long long>(xref));
  table += "\n%%EOF\n";
  Write(table);
}

}  // namespace cimtekercs
