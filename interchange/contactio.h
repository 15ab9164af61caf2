// Contact files on disk: read as they are walked, written beside the target and renamed over it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "interchange/textsink.h"

namespace cimtekercs::interchange {

// The bytes of a contact file, for the command line. A regular file is mapped and read as it is
// walked, however big (a file cut short meanwhile stops the command, its book unwritten); a
// stream (a pipe, a device) is read up to kMostStreamBytes, beyond which it is refused as memory
// it would take ("Out of memory"): /dev/zero never ends. Throws TIOError.
class ContactFileBytes {
 public:
  static constexpr std::size_t kMostStreamBytes = std::size_t{64} << 20;

  explicit ContactFileBytes(const std::string& path);
  // Standard input, read as a stream (bounded as any stream is) from where it stands.
  struct StandardInput {};
  explicit ContactFileBytes(StandardInput);
  ~ContactFileBytes();
  ContactFileBytes(const ContactFileBytes&) = delete;
  ContactFileBytes& operator=(const ContactFileBytes&) = delete;

  std::string_view View() const { return view_; }

 private:
  void* mapping_ = nullptr;
  std::size_t mapped_ = 0;
  std::string read_;
  std::string_view view_;
};

// The whole file, read into memory rather than mapped: a mapped file that another program cuts
// short kills the reader, which the window, holding the user's unsaved books, must never risk.
// Streams are bounded as ContactFileBytes bounds them. Throws TIOError.
std::string ReadWholeFile(const std::string& path);

// Writes the file at `path` with the text `write` hands to its sink: into a new file in the folder
// of the file the path leads to (its symbolic links followed), which takes that file's place only
// when complete and synced, so a failed export leaves an older file as it was, and keeps its
// permission bits. Where the folder takes no new file, the file is written in place; a path that
// leads to no regular file (a device, a pipe) is written to as it is. A new file takes the
// permission bits `mode` less the umask: an export of a book takes the book's (CopyModeOf), so
// that a private book's export is private. Throws TIOError.
void WriteExportFile(const std::string& path, const std::function<void(const TextSink&)>& write,
                     mode_t mode = 0666);
void WriteWholeFile(const std::string& path, std::string_view bytes);

// A sink onto an open descriptor (standard output): every block written whole. Throws TIOError
// with the system's reason ("Disk full" for a full disk).
TextSink DescriptorSink(int fd);

}  // namespace cimtekercs::interchange
