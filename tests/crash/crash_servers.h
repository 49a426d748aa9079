#pragma once

#include <string>
#include <vector>

#include "batch_run_fixture.h"
#include "kill_snapshot.h"

namespace reelnest::crash {

// The fake TMDB, image and translation servers of the batch tests, with a direct download that
// trickles in for about half a second, so that kills land inside downloads too.
class CrashServers {
 public:
  CrashServers();

  std::string base_url() { return fixture_.tmdb.server().base_url(); }
  std::string download_url() { return fixture_.tmdb.server().url(DOWNLOAD_PATH); }
  // Two films and a series of three seasons.
  static std::vector<BatchTitle> titles();

  static constexpr const char* DOWNLOAD_PATH = "/files/reelnest-crash-sample.bin";

 private:
  batch::test_support::BatchRunFixture fixture_;
};

}  // namespace reelnest::crash
