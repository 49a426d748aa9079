#pragma once

#include <exception>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "core/batch/batch_run.h"
#include "core/metadata/title_lookup.h"

namespace reelnest::batch {

// The title lookups of one batch run. Found titles live in the program's lookup memo; a failed
// lookup is remembered here for the rest of the run only, so the counting pass and the link's own
// turn pay for a time-out once, and the next run asks again. Once TMDB has refused the API key,
// no other code of the run is asked: they all fail the same way.
class RunLookups {
 public:
  explicit RunLookups(const BatchServices& services) : services_(services) {}

  // The title, or null when TMDB knows none; throws the lookup's failure (again).
  metadata::LookupResult look_up(const std::string& imdb_code);

  // The lookup of a code made ahead of its turn (its result or failure): leaves the same
  // outcome and traces as look_up would now. `write_held_log` writes the lookup's log lines; it
  // is not called when look_up would not have asked.
  metadata::LookupResult settle(const std::string& imdb_code, const metadata::LookupResult& result,
                                const std::exception_ptr& failure,
                                const std::function<void()>& write_held_log);

  // Whether the refusal of the API key still has to be shown to the user; true only once.
  bool take_key_rejection_box() { return !std::exchange(key_rejection_shown_, true); }

 private:
  const BatchServices& services_;
  void remember_failure(const std::string& imdb_code, const std::exception_ptr& failure);

  std::map<std::string, std::exception_ptr> failures_;
  std::exception_ptr key_rejected_;
  bool key_rejection_shown_ = false;
};

}  // namespace reelnest::batch
