// The update server's answers as the updater takes them, without a network: the version file's
// answer (status and body) and the archive's answer (its head, then its body in chunks) going
// into the data folder under the size cap. The input is an answer: a head ("HTTP/1.1 200 OK",
// fields), an empty line, the body. Two fields of the input steer the run and are no part of an
// answer: X-Fuzz-Cap (the archive cap in bytes) and X-Fuzz-Chunk (the chunk size).
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/base/settings.h"
#include "core/net/http_headers.h"
#include "core/update/archive_download.h"
#include "core/update/server_version.h"
#include "core/update/update_addresses.h"
#include "core/update/version_text.h"
#include "fuzz_support.h"
#include "support/fake_user_interface.h"

using namespace reelnest;

namespace {

constexpr std::uint64_t LARGEST_CAP = 1 << 20;

net::Response read_answer(std::string_view input) {
  net::Response answer;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end == std::string_view::npos ? end : end + 1);
    input.remove_prefix(line.size());
    net::HeadLine read = net::read_head_line(line);
    if (read.kind == net::HeadLine::Kind::end) {
      break;
    }
    if (read.kind == net::HeadLine::Kind::status) {
      answer.status = read.status;
      answer.headers.clear();
    } else if (read.kind == net::HeadLine::Kind::field) {
      answer.headers.add(std::move(read.name), std::move(read.value));
    }
  }
  answer.body = std::string(input);
  return answer;
}

std::uint64_t steering_number(const net::HttpHeaders& headers, std::string_view name,
                              std::uint64_t fallback) {
  net::HttpHeaders alone;
  alone.add("Content-Length", headers.value(name));
  try {
    return std::min(net::content_length(alone).value_or(fallback), LARGEST_CAP);
  } catch (const std::runtime_error&) {
    return fallback;
  }
}

void check_version_answer(const net::Response& answer) {
  try {
    const auto version = update::version_of_answer(answer);
    fuzz::require(!version || answer.status == 200, "only a 200 answer gives a version");
    if (version) {
      fuzz::require(update::is_version_text(*version), "a version answer is version text");
      fuzz::require(update::is_verified_channel(
                        update::archive_url("https://updates.example/reelnest", *version)),
                    "the archive of a version stays on the verified channel");
    }
  } catch (const update::InvalidVersionText&) {
    fuzz::require(answer.status == 200, "only a 200 answer is read as version text");
  }
}

void check_archive_download(const net::Response& answer) {
  const test::TestApp& app = fuzz::fuzz_app();
  test::FakeUserInterface ui;
  base::Settings settings;
  update::InstallTarget target;
  target.max_archive_bytes = steering_number(answer.headers, "X-Fuzz-Cap", 4096);
  const std::size_t chunk = static_cast<std::size_t>(
      std::max<std::uint64_t>(steering_number(answer.headers, "X-Fuzz-Chunk", 512), 1));
  const update::UpdateServices services{app.context(), settings, ui, target};
  const std::filesystem::path file = app.app_data_dir() / "Reelnest-fuzz.zip";

  update::ArchiveDownload download(services, file);
  try {
    download.begin(answer);
    for (std::size_t at = 0; at < answer.body.size(); at += chunk) {
      download.take(std::string_view(answer.body).substr(at, chunk));
    }
    download.finish();
    fuzz::require(answer.body.size() <= target.max_archive_bytes, "an archive within the cap");
    fuzz::require(std::filesystem::file_size(file) == answer.body.size(),
                  "the archive is the bytes received");
  } catch (const std::exception&) {
    fuzz::require(download.received() <= target.max_archive_bytes, "no byte beyond the cap");
    download.close_window();
    download.remove_partial_file();
    fuzz::require(!std::filesystem::exists(file), "a refused archive leaves nothing");
  }
  std::filesystem::remove(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const net::Response answer = read_answer(fuzz::text_of(data, size));
  check_version_answer(answer);
  check_archive_download(answer);
  return 0;
}
