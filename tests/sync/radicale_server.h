// A CardDAV server for the sync tests: Radicale on 127.0.0.1 at a free port, with a storage
// folder and a password file of its own, started and stopped by the test. Nothing else is
// contacted.
#pragma once

#include <string>
#include <vector>

namespace cimtekercs::testing {

// Whether the programs a real sync needs are installed (vdirsyncer and radicale).
bool SyncProgramsPresent();

class RadicaleServer {
 public:
  static constexpr const char* kUser = "kata";
  static constexpr const char* kPassword = "titok-123";

  explicit RadicaleServer(const std::string& folder);
  ~RadicaleServer() { Stop(); }
  RadicaleServer(const RadicaleServer&) = delete;
  RadicaleServer& operator=(const RadicaleServer&) = delete;

  bool Running() const { return pid_ > 0; }
  void Stop();
  int Port() const { return port_; }
  // The address of the user's address book `name`, made by MakeBook.
  std::string BookUrl(const std::string& name) const;
  // Makes the address book; the HTTP status (201 when made).
  int MakeBook(const std::string& name);
  // A card put on the server as a phone puts it (PUT), or deleted; the HTTP status.
  int PutCard(const std::string& book, const std::string& href, const std::string& card);
  int DeleteCard(const std::string& book, const std::string& href);
  // The cards the server keeps in the address book, as stored: one text each.
  std::vector<std::string> Cards(const std::string& book) const;
  // The href the cards of `uid` have on the server, as the sync engine uploads them.
  static std::string HrefOf(const std::string& uid) { return uid + ".vcf"; }

 private:
  int Request(const std::string& method, const std::string& path, const std::string& body,
              const std::string& content_type);
  std::string folder_;
  int port_ = 0;
  int pid_ = -1;
};

}  // namespace cimtekercs::testing
