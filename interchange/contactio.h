// Contact files on disk: read whole, written beside the target and renamed over it.
#pragma once

#include <string>
#include <string_view>

namespace cimtekercs::interchange {

// The whole file. Throws TIOError.
std::string ReadWholeFile(const std::string& path);

// Writes `bytes` as the file at `path`: into a new file in the same folder that replaces the target
// only when complete, so a failed export leaves an older file as it was. Throws TIOError.
void WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace cimtekercs::interchange
