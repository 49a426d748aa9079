#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/batch/batch_run.h"
#include "core/batch/run_lookups.h"
#include "core/metadata/title_info.h"

namespace reelnest::batch {

class LookupsAhead;

// The posters the links will bring, summed: what sizes the progress bar. The titles are looked
// up ahead on threads of their own, at most `services.lookups_ahead` at a time, while the run
// builds the titles already counted; yet each link is counted at its own turn, in link order,
// so its lookup's log lines and memo entry come exactly where a run that looks the titles up one
// after another puts them. Links that cannot be looked up count nothing and are not reported
// here; their own turn reports them.
class CountingPass {
 public:
  // Starts the lookups ahead; `links` are the run's links, in order.
  CountingPass(const BatchServices& services, const std::vector<std::string>& links);
  CountingPass(const CountingPass&) = delete;
  CountingPass& operator=(const CountingPass&) = delete;
  // Lookups not started are dropped; those under way end first.
  ~CountingPass();

  // The most the links can bring now: what the links counted so far brought, and the most a
  // link brings for each link with a code not counted yet. It only ever falls, and it is the
  // exact sum once every link is counted.
  int expected_posters() const;

  // At link `index`'s turn, once per link in link order: its title as `lookups` finds it now
  // (null when none, or when the lookup failed: its turn reports that), counted.
  metadata::LookupResult count(RunLookups& lookups, std::size_t index);

  // From any thread: waits until the lookup of link `index` made ahead has ended and answers its
  // title; null when it found none or failed, when the link is not looked up ahead (no code, a
  // repeat, a title the memo holds) or when `stop` asks for the end first. What its turn finds
  // may still differ (a refused key); work planned from this is checked at the turn.
  metadata::LookupResult title_ahead(std::size_t index, std::stop_token stop);

 private:
  const BatchServices& services_;
  std::vector<std::optional<std::string>> codes_;
  std::unique_ptr<LookupsAhead> ahead_;
  int counted_ = 0;            // posters of the links counted
  std::size_t uncounted_ = 0;  // links with a code not counted yet
};

// The link's IMDb code; nothing when it has none or it cannot be read.
std::optional<std::string> imdb_code_of(const std::string& url);

}  // namespace reelnest::batch
