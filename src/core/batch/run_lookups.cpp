/*
 * Answers the title lookups of a run and replays a failure it has already met instead of asking
 * again. A lookup made ahead of its turn comes in through settle, which records its result or
 * failure as look_up would have.
 */
#include "core/batch/run_lookups.h"

#include <utility>

#include "core/batch/title_lookup_services.h"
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
    return metadata::get_movie_or_tv_info(title_lookup_services(services_), imdb_code);
  } catch (...) {
    remember_failure(imdb_code, std::current_exception());
    throw;
  }
}

metadata::LookupResult RunLookups::settle(const std::string& imdb_code,
                                          const metadata::LookupResult& result,
                                          const std::exception_ptr& failure,
                                          const std::function<void()>& write_held_log) {
  // Whatever the run already knows about the code wins: the result made ahead is dropped, its log
  // lines stay unwritten, and look_up answers or throws from what is recorded.
  if (key_rejected_ || failures_.contains(imdb_code) ||
      services_.state.lookup_memo.holds({imdb_code, std::nullopt})) {
    return look_up(imdb_code);
  }
  write_held_log();
  if (failure) {
    remember_failure(imdb_code, failure);
    std::rethrow_exception(failure);
  }
  services_.state.lookup_memo.store({imdb_code, std::nullopt}, result);
  return result;
}

// Rethrowing is the way to learn the type behind an exception_ptr. A refused key is kept apart
// from the codes because it ends the lookups of them all.
void RunLookups::remember_failure(const std::string& imdb_code, const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const metadata::ApiKeyRejectedError&) {
    key_rejected_ = failure;
  } catch (...) {
    failures_[imdb_code] = failure;
  }
}

}  // namespace reelnest::batch
