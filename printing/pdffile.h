// The file a printed PDF goes to: it takes the place of an existing file only once complete.
#pragma once

#include <QIODevice>
#include <memory>
#include <string>

#include "phonebook/alignedbuffer.h"

namespace cimtekercs {

class TNewFile;

// Written in large blocks, keeping the first system error for the end: the PDF writer itself does
// not report failed writes. A regular file (or a new one) is written as a new file beside it that
// takes its place in Finish; one never finished, a stopped job's say, is thrown away and the old
// file stays as it was. A device or a pipe is written as it is. A new file takes the permission
// bits `mode` less the umask: the printed book's own (CopyModeOf). Throws TIOError.
class TPdfFile : public QIODevice {
 public:
  explicit TPdfFile(const std::string& path, unsigned mode = 0666);
  ~TPdfFile() override;

  // Writes what is left and puts the file in place; throws the first error met on the way.
  void Finish();

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override;

 private:
  void Flush();

  std::unique_ptr<TNewFile> fresh_;
  int fd_ = -1;
  int error_ = 0;
  TAlignedBuffer buffer_;
  std::size_t filled_ = 0;
};

}  // namespace cimtekercs
