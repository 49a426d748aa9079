#include "core/batch/counting_pass.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <thread>

#include "core/batch/imdb_code.h"
#include "core/batch/poster_jobs.h"
#include "core/batch/title_build.h"
#include "core/batch/title_lookup_services.h"
#include "core/batch/title_record_lists.h"
#include "core/metadata/tmdb_requests.h"

namespace reelnest::batch {
namespace {

// A lookup made ahead of its link's turn: its log lines wait in `log` until then.
struct AheadLookup {
  explicit AheadLookup(const base::LogFile& like) : log(base::LogFile::HoldRecords{}, like) {}
  std::string imdb_code;
  base::LogFile log;
  metadata::LookupResult result;
  std::exception_ptr error;
  bool done = false;
  bool skipped = false;  // not looked up: TMDB had refused the key
};

bool is_key_rejection(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const metadata::ApiKeyRejectedError&) {
    return true;
  } catch (...) {
    return false;
  }
}

int posters_of(const BatchServices& services, const metadata::LookupResult& info) {
  if (!info) {
    return 0;
  }
  if (custom_poster_chosen(services.state)) {
    return 1;
  }
  return static_cast<int>(
      std::min<std::size_t>(POSTER_COUNT, text_list(*info, "poster_urls").size()));
}

}  // namespace

// The lookups of one counting pass, run on a few threads of their own. The memo is only touched
// by the calling thread, at each link's turn.
class LookupsAhead {
 public:
  LookupsAhead(const BatchServices& services, const std::vector<std::optional<std::string>>& codes)
      : services_(services), lookup_(title_lookup_services(services)) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      // A repeated code is answered at its turn as it would be one after another: by the memo,
      // or by the run's remembered failure.
      if (services.lookups_ahead > 0 && codes[i] && seen.insert(*codes[i]).second &&
          !services.state.lookup_memo.holds({*codes[i], std::nullopt})) {
        auto ahead = std::make_unique<AheadLookup>(services.context.log);
        ahead->imdb_code = *codes[i];
        ahead_of_link_.emplace(i, ahead.get());
        lookups_.push_back(std::move(ahead));
      }
    }
    const std::size_t threads =
        std::min(static_cast<std::size_t>(std::max(0, services.lookups_ahead)), lookups_.size());
    next_ = threads;
    for (std::size_t t = 0; t < threads; ++t) {
      threads_.emplace_back([this, t] { run(t); });
    }
  }

  LookupsAhead(const LookupsAhead&) = delete;
  LookupsAhead& operator=(const LookupsAhead&) = delete;

  ~LookupsAhead() {
    cancelled_ = true;  // what has not started is not needed any more
    finished_.notify_all();
    for (std::thread& thread : threads_) {
      thread.join();
    }
  }

  // The title found ahead for link `index`, once its lookup has ended (see
  // CountingPass::title_ahead).
  metadata::LookupResult result_when_done(std::size_t index, std::stop_token stop) {
    const auto found = ahead_of_link_.find(index);
    if (found == ahead_of_link_.end()) {
      return nullptr;
    }
    AheadLookup& ahead = *found->second;
    std::unique_lock lock(mutex_);
    if (!finished_.wait(lock, stop, [&] { return ahead.done; }) || ahead.skipped || ahead.error) {
      return nullptr;
    }
    return ahead.result;
  }

  // The lookup of link `index` at its turn: as `lookups` would have made it then.
  metadata::LookupResult at_turn(RunLookups& lookups, std::size_t index,
                                 const std::string& imdb_code) {
    const auto found = ahead_of_link_.find(index);
    if (found == ahead_of_link_.end()) {
      return lookups.look_up(imdb_code);
    }
    AheadLookup& ahead = *found->second;
    {
      std::unique_lock lock(mutex_);
      finished_.wait(lock, [&] { return ahead.done; });
    }
    if (ahead.skipped) {
      return lookups.look_up(imdb_code);
    }
    return lookups.settle(imdb_code, ahead.result, ahead.error,
                          [&] { ahead.log.pass_held_to(services_.context.log); });
  }

 private:
  // The first lookup runs alone, so that a refused key is tried on one code only; a refusal
  // leaves the rest to their turns.
  // The first lookup is under way as soon as the pass has begun, as it would be one at a time.
  void run(std::size_t first) {
    for (std::size_t i = first; i < lookups_.size(); i = next_++) {
      AheadLookup& ahead = *lookups_[i];
      bool skip = false;
      {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return i == 0 || lookups_[0]->done; });
        if (i != 0 && cancelled_) {
          return;
        }
        skip = key_rejected_;
      }
      if (!skip) {
        look_up(ahead);
      }
      const std::lock_guard lock(mutex_);
      ahead.skipped = skip;
      key_rejected_ = key_rejected_ || (ahead.error && is_key_rejection(ahead.error));
      ahead.done = true;
      finished_.notify_all();
    }
  }

  void look_up(AheadLookup& ahead) {
    const base::Context& context = services_.context;
    const base::Context held{ahead.log,     context.clock,   context.paths, context.http,
                             context.waits, context.notices, context.store};
    try {
      ahead.result = metadata::look_up_title(held, services_.settings, ahead.imdb_code,
                                             std::nullopt, lookup_.limits);
    } catch (...) {
      ahead.error = std::current_exception();
    }
  }

  const BatchServices& services_;
  const metadata::LookupServices lookup_;
  std::vector<std::unique_ptr<AheadLookup>> lookups_;  // in link order
  std::map<std::size_t, AheadLookup*> ahead_of_link_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> cancelled_{false};
  std::mutex mutex_;
  std::condition_variable_any finished_;
  bool key_rejected_ = false;
  std::vector<std::thread> threads_;
};

std::optional<std::string> imdb_code_of(const std::string& url) {
  try {
    return extract_imdb_id_from_url(url);
  } catch (...) {
    return std::nullopt;
  }
}

CountingPass::CountingPass(const BatchServices& services, const std::vector<std::string>& links)
    : services_(services) {
  for (const std::string& url : links) {
    codes_.push_back(imdb_code_of(url));
    uncounted_ += codes_.back() ? 1U : 0U;
  }
  // A run stopped before it began looks nothing up.
  if (!services.ui.stop_token().stop_requested()) {
    ahead_ = std::make_unique<LookupsAhead>(services, codes_);
  }
}

CountingPass::~CountingPass() = default;

int CountingPass::expected_posters() const {
  // A link brings one poster at most: the custom poster, or the first POSTER_COUNT of its list.
  return counted_ + static_cast<int>(uncounted_) * std::max(1, POSTER_COUNT);
}

metadata::LookupResult CountingPass::count(RunLookups& lookups, std::size_t index) {
  if (index >= codes_.size() || !codes_[index]) {
    return nullptr;
  }
  --uncounted_;
  try {
    const metadata::LookupResult info =
        ahead_ ? ahead_->at_turn(lookups, index, *codes_[index]) : lookups.look_up(*codes_[index]);
    counted_ += posters_of(services_, info);
    return info;
  } catch (...) {
    return nullptr;  // reported at the link's own turn
  }
}

metadata::LookupResult CountingPass::title_ahead(std::size_t index, std::stop_token stop) {
  return ahead_ ? ahead_->result_when_done(index, std::move(stop)) : nullptr;
}

}  // namespace reelnest::batch
