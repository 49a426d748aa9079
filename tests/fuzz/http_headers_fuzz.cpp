// An answer's head as a server sends it (the whole input), line by line, and the fields the program
// reads from it: Content-Length (downloads, the update archive), Retry-After (TMDB's throttle) and
// Content-Disposition (the name of a direct download).
#include <string>
#include <string_view>

#include "core/base/file_name.h"
#include "core/base/utf8_text.h"
#include "core/download/download_file_name.h"
#include "core/download/name_in_use.h"
#include "core/metadata/tmdb_requests.h"
#include "core/net/http_client.h"
#include "core/net/http_headers.h"
#include "fuzz_support.h"

using namespace reelnest;

namespace {

// Reads the head as the transfer's header callback does: a status line starts a new answer.
net::Response read_head(std::string_view head) {
  net::Response answer;
  while (!head.empty()) {
    const std::size_t end = head.find('\n');
    const std::string_view line = head.substr(0, end == std::string_view::npos ? end : end + 1);
    head.remove_prefix(line.size());
    net::HeadLine read = net::read_head_line(line);
    fuzz::require(read.status >= 0 && read.status <= 999, "a status of three digits at most");
    if (read.kind == net::HeadLine::Kind::status) {
      answer.status = read.status;
      answer.headers.clear();
    } else if (read.kind == net::HeadLine::Kind::field) {
      fuzz::require(read.name.find(':') == std::string::npos, "a field name holds no colon");
      answer.headers.add(std::move(read.name), std::move(read.value));
    }
  }
  return answer;
}

void check_content_length(const net::HttpHeaders& headers) {
  try {
    if (const auto length = net::content_length(headers)) {
      fuzz::require(std::to_string(*length).size() <= 20, "a length of 64 bits");
    } else {
      fuzz::require(!headers.contains("Content-Length"), "only an absent field is no length");
    }
  } catch (const std::runtime_error&) {
    fuzz::require(headers.contains("Content-Length"), "only a present field is refused");
  }
}

void check_retry_after(const net::HttpHeaders& headers) {
  const metadata::TmdbLimits limits;
  const auto wait = metadata::throttle_wait(headers, limits);
  fuzz::require(wait.count() >= 0 && wait <= limits.longest_throttle_wait,
                "a throttle wait within its bound");
}

void check_download_name(const net::Response& answer, std::string_view url) {
  const std::string guessed =
      download::_guess_filename_from_url(fuzz::fuzz_app().context(), url, &answer);
  fuzz::require(!guessed.empty() && base::is_valid_utf8(guessed), "a UTF-8 file name");
  fuzz::require(base::sanitize_filename(guessed) == guessed, "a sanitised file name");
  const std::vector<std::string> in_use = {guessed, ".imdb_id", "desktop.ini"};
  const std::string clear = download::name_clear_of(guessed, in_use);
  for (const std::string& used : in_use) {
    fuzz::require(clear != used, "a download takes no name in use");
  }
  fuzz::require(base::sanitize_filename(clear) == clear, "a numbered name stays sanitised");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const net::Response answer = read_head(fuzz::text_of(data, size));
  check_content_length(answer.headers);
  check_retry_after(answer.headers);
  // A link without a name of its own, so that Content-Disposition names the file.
  check_download_name(answer, "http://127.0.0.1/get/1");
  return 0;
}
