// TMDB's answer to the find request, as the title lookup takes it: the status and body decoded,
// then the film or series it names and the path of that title's answers. An input starting with
// a byte below STATUSES.size() is that status and a body; any other input is a body sent with
// 200, so that the answers among the seeds are read as they stand.
#include <algorithm>
#include <array>
#include <exception>

#include "core/metadata/find_result.h"
#include "core/metadata/tmdb_requests.h"
#include "fuzz_support.h"

using namespace reelnest;

namespace {

constexpr std::array<long, 5> STATUSES{200, 401, 404, 429, 500};
constexpr std::string_view API_KEY = "d3adb33fd3adb33f";

bool is_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view body = fuzz::text_of(data, size);
  net::Response answer;
  answer.status = 200;
  if (size > 0 && data[0] < STATUSES.size()) {
    answer.status = STATUSES[data[0]];
    body.remove_prefix(1);
  }
  answer.url = "https://api.tmdb.example/3/find/tt0133093?api_key=" + std::string(API_KEY);
  answer.body = std::string(body);
  std::optional<metadata::FindMatch> match;
  try {
    match = metadata::find_match(metadata::decode_tmdb_json(answer));
  } catch (const metadata::ApiKeyRejectedError&) {
    fuzz::require(answer.status != 200, "a 200 answer is never a refused key");
    return 0;
  } catch (const std::exception& error) {
    // The key is in the URL only; a failure may quote the body.
    fuzz::require(std::string_view(error.what()).find(API_KEY) == std::string_view::npos ||
                      body.find(API_KEY) != std::string_view::npos,
                  "a failure never names the API key");
    return 0;
  }
  fuzz::require(answer.status == 200, "only a 200 answer names a title");
  if (!match) {
    return 0;
  }
  fuzz::require(match->media_type == "movie" || match->media_type == "tv",
                "a match is a film or a series");
  // The id goes into the paths of the title's requests unencoded: it must not reach beyond them.
  fuzz::require(is_digits(match->movie_id), "a TMDB id is digits");
  fuzz::require(metadata::title_path(*match) == "/3/" + match->media_type + "/" + match->movie_id,
                "a title's answers lie under its id");
  return 0;
}
