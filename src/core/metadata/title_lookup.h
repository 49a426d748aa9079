#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/metadata/lookup_memo.h"
#include "core/metadata/title_info.h"
#include "core/metadata/tmdb_requests.h"
#include "core/net/http_client.h"

namespace reelnest::metadata {

struct LookupLimits {
  TmdbLimits tmdb;
  std::chrono::milliseconds translation_timeout{10000};
};

// What a lookup reaches besides its arguments. The memo belongs to the thread that looks titles
// up (the GUI thread) and lives as long as the process.
struct LookupServices {
  const base::Context& context;
  const base::Settings& settings;
  LookupMemo& memo;
  LookupLimits limits{};
};

// No TMDB API key is configured: nothing was asked.
class MissingApiKeyError : public std::runtime_error {
 public:
  MissingApiKeyError();
};

// The TitleInfo record of an IMDb code, or null when TMDB knows no film or series under it (a
// film wins over a series). Answered by the memo when it holds the same call, else by a fresh
// entry of the metadata cache that holds a complete record, else by TMDB (the record then goes
// into the cache). Each TMDB and translation request is sent once more after a server error, a
// time-out or a dropped connection. A record whose translation or Persian posters could not be
// had is given with those parts named (LookupResult::failed_parts) and goes neither into the
// cache nor into the memo, so that the next lookup asks again. Failures are logged and thrown:
// net::HttpError for the network (time-outs, connection, throttling that did not end),
// MissingApiKeyError, or std::exception for an answer that cannot be read or details that name
// no title (no id, or no title in either language). Failed calls leave no trace in the memo.
LookupResult get_movie_or_tv_info(const LookupServices& services, std::string_view imdb_id,
                                  const std::optional<net::Proxies>& proxies = std::nullopt);

// The same lookup without the memo: the metadata cache, then TMDB.
LookupResult look_up_title(const base::Context& context, const base::Settings& settings,
                           std::string_view imdb_id, const std::optional<net::Proxies>& proxies,
                           const LookupLimits& limits = {});

}  // namespace reelnest::metadata
