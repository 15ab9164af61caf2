// The plainest reader of a file: pread in blocks of 256 records into a buffer that begins OFFSET
// bytes past a page boundary. `read_probe FILE 0` is the floor of any reader of the book;
// `read_probe FILE 16` reads where a heap block would put the buffer.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: read_probe FILE OFFSET\n");
    return 2;
  }
  const size_t block = 896 * 256;
  const size_t offset = std::strtoul(argv[2], nullptr, 10);
  void* area = mmap(nullptr, block + offset, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  const int fd = open(argv[1], O_RDONLY);
  if (area == MAP_FAILED || fd < 0) return 1;
  char* buffer = static_cast<char*>(area) + offset;
  off_t at = 0;
  for (ssize_t n; (n = pread(fd, buffer, block, at)) > 0;) at += n;
  return 0;
}
