#include "core/batch/run_lookups.h"

#include <utility>

#include "core/metadata/tmdb_requests.h"

namespace reelnest::batch {

metadata::LookupResult RunLookups::look_up(const std::string& imdb_code) {
  if (key_rejected_) {
    std::rethrow_exception(key_rejected_);
  }
  if (const auto failed = failures_.find(imdb_code); failed != failures_.end()) {
    std::rethrow_exception(failed->second);
  }
  try {
    return metadata::get_movie_or_tv_info({services_.context, services_.settings,
                                           services_.state.lookup_memo, services_.lookup_limits},
                                          imdb_code);
  } catch (const metadata::ApiKeyRejectedError&) {
    key_rejected_ = std::current_exception();
    throw;
  } catch (...) {
    failures_[imdb_code] = std::current_exception();
    throw;
  }
}

}  // namespace reelnest::batch
