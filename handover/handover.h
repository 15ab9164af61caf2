// One program per desktop: a later start hands the books it was given to the program already
// running there, through a local socket in the user's runtime folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cimtekercs::handover {

// The socket of the program running on this desktop: $XDG_RUNTIME_DIR/cimtekercs-DISPLAY.socket
// (the display's name, as WAYLAND_DISPLAY or DISPLAY give it, kept to letters, digits, '.', '-',
// '_'). Without a runtime folder, a folder of the user's own under /tmp, made private. Empty when
// neither can be used safely, or the path is too long for a socket: then every start runs alone.
std::string SocketPath();

// A handover's message: every book's path followed by a zero byte.
std::string EncodeBooks(const std::vector<std::string>& paths);
// The paths of a message; a last path without its zero byte (a message cut short) is left out.
std::vector<std::string> DecodeBooks(std::string_view bytes);

// What a start is to be.
struct TStartRole {
  // The books went to the program that listens: this start has nothing more to do.
  bool handed_over = false;
  // Otherwise the socket this start now listens on (its own, to accept later starts), or -1 when
  // it could not listen: it runs alone then, as it would without a socket.
  int listening = -1;
};

// Under an exclusive lock on a file beside the socket (so that two starts at once do not both
// listen): hands `paths` to the program listening at `socket_path`, or, when none answers there,
// listens there itself, replacing the socket file a program that ended left behind. An empty
// `socket_path` listens nowhere.
TStartRole HandOverOrListen(const std::string& socket_path, const std::vector<std::string>& paths);

// Reads what a later start wrote on an accepted connection `fd` that is ready, without waiting:
// appends it to `message`. True once the other side has closed (the message is whole), or on an
// error; false while more may come.
bool ReadHandedBooks(int fd, std::string& message);

}  // namespace cimtekercs::handover
