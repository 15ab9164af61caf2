// A command that syncs a book borrows its lock from the running programs' windows that hold it,
// through the same sockets later starts hand their books over by (handover.h).
//
// The borrower connects to every program of this user listening in the socket folder and sends
// "lend", a zero byte, the book's absolute path and a zero byte. Each program answers one byte:
// kLent (its window let the book's lock go and watches the file), kRefused (its window holds
// unsaved changes: it keeps the lock), or kNotOpen. The borrower keeps a lent connection open for
// as long as it writes the book; when it closes it (or ends, however it ends) the window takes the
// lock back and reads the book again if it changed.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cimtekercs::handover {

inline constexpr char kLent = 'L';
inline constexpr char kRefused = 'R';
inline constexpr char kNotOpen = 'N';

std::string EncodeLendRequest(const std::string& path);
// The book a whole lend request names; none for a message that is none (or not whole yet).
std::optional<std::string> LendRequestPath(std::string_view message);
// Whether `message` may still become a lend request as more of it comes.
bool MayBeLendRequest(std::string_view message);

// The lent books' connections, closed (the books given back) when it goes.
class TBookLoan {
 public:
  TBookLoan() = default;
  TBookLoan(TBookLoan&& other) noexcept;
  TBookLoan& operator=(TBookLoan&& other) noexcept;
  TBookLoan(const TBookLoan&) = delete;
  TBookLoan& operator=(const TBookLoan&) = delete;
  ~TBookLoan();
  // Keeps a lent connection `fd` until the book is given back.
  void Keep(int fd) { connections_.push_back(fd); }
  // Gives the book back now.
  void Release();

  // A window that holds the book refused to lend it.
  bool refused = false;
  // How many windows lent it.
  int lent = 0;

 private:
  std::vector<int> connections_;
};

// Asks the programs listening in `socket_folder` (handover::SocketPath's folder when empty) to lend
// the book at `path` (absolute), waiting up to `wait` for each answer. A refusal gives back what
// others lent.
TBookLoan BorrowBook(const std::string& path, const std::string& socket_folder = {},
                     std::chrono::milliseconds wait = std::chrono::seconds(5));

}  // namespace cimtekercs::handover
