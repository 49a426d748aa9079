/*
 * Adds a slow download route to the fixture's fake TMDB server and names the titles of the batch.
 */
#include "crash_servers.h"

#include <chrono>

namespace reelnest::crash {
namespace {

constexpr std::size_t DOWNLOAD_SIZE = 96 * 1024;
constexpr std::size_t DOWNLOAD_PIECE = 8 * 1024;
// 96 KiB in pieces of 8 KiB makes 12 pieces, so pauses of 40 ms stretch the download to roughly
// 480 ms.
constexpr std::chrono::milliseconds DOWNLOAD_PAUSE{40};

}  // namespace

CrashServers::CrashServers() {
  test::FakeRoute download;
  download.body = std::string(DOWNLOAD_SIZE, 'r');
  download.content_type = "application/octet-stream";
  download.trickle = DOWNLOAD_PAUSE;
  download.trickle_bytes = DOWNLOAD_PIECE;
  fixture_.tmdb.server().serve(DOWNLOAD_PATH, std::move(download));
}

std::vector<BatchTitle> CrashServers::titles() {
  using namespace batch::test_support;
  return {{GOONIES, "Goonies"}, {MATRIX, "Matrix"}, {BREAKING_BAD, "Breaking Bad"}};
}

}  // namespace reelnest::crash
