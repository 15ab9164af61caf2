// Memory for bulk reads and writes that starts on a page boundary: the kernel copies file data
// into a destination that is not aligned to 64 bytes at a fraction of the speed it copies into one
// that is, and the heap hands out blocks 16 bytes past a page.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace cimtekercs {

class TAlignedBuffer {
 public:
  static constexpr std::size_t kAlignment = 4096;

  TAlignedBuffer() = default;
  // Throws std::bad_alloc.
  explicit TAlignedBuffer(std::size_t bytes)
      : bytes_(static_cast<char*>(::operator new(bytes == 0 ? 1 : bytes, std::align_val_t{kAlignment}))),
        size_(bytes) {}

  char* Data() { return bytes_.get(); }
  const char* Data() const { return bytes_.get(); }
  std::size_t Size() const { return size_; }
  // The buffer as an array of a type whose bytes are its image, records say.
  template <class T>
  T* As() {
    return reinterpret_cast<T*>(bytes_.get());
  }

 private:
  struct Free {
    void operator()(char* bytes) const { ::operator delete(bytes, std::align_val_t{kAlignment}); }
  };
  std::unique_ptr<char, Free> bytes_;
  std::size_t size_ = 0;
};

}  // namespace cimtekercs
