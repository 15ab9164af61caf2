// Shared by the versions tests: a versions folder of the test's own, and the notices said.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "versions/versionsettings.h"

namespace cimtekercs::testing {

// Points XDG_DATA_HOME at `data_home` for the test's life (and that of the commands it runs), with
// the default settings, and collects the notices said meanwhile.
class VersionsHome {
 public:
  explicit VersionsHome(const std::string& data_home) {
    if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
    ::setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    versions::SetVersionSettings({});
    versions::SetNoticeSink([this](const std::string& text) { notices.push_back(text); });
  }
  ~VersionsHome() {
    versions::SetNoticeSink({});
    versions::SetVersionSettings({});
    ::setenv("XDG_DATA_HOME", old_.c_str(), 1);
  }
  VersionsHome(const VersionsHome&) = delete;
  VersionsHome& operator=(const VersionsHome&) = delete;

  std::vector<std::string> notices;

 private:
  std::string old_;
};

}  // namespace cimtekercs::testing
