#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/batch/batch_run.h"
#include "core/batch/duplicate_index.h"
#include "core/batch/run_lookups.h"
#include "core/imaging/poster_assets.h"

namespace reelnest::batch {

// What one run shares between its links.
struct TitleRun {
  const BatchServices& services;
  const BatchRequest& request;
  const imaging::PosterAssets& assets;
  std::filesystem::path target_dir;
  RunLookups& lookups;
  int poster_progress = 0;              // poster results taken so far in this run
  std::set<std::string> taken_codes{};  // codes taken up in this run, failed ones included
  // The steps of the current title that failed although it was built.
  std::string title_en{};
  std::vector<std::string> failed_steps{};
  DuplicateIndex duplicate_index{services.context};
};

// "{title}: {step}, {step}" for the current title.
std::string failed_steps_line(const TitleRun& run);

enum class LinkOutcome { built, skipped };

// Thrown at a stop point of the per-link procedure once the user asked the run to stop: the
// title keeps what its finished steps wrote, and no later step or title runs.
struct RunStopped {};

// Between two steps: throws RunStopped when a stop was asked for.
void stop_point(const BatchServices& services);

// Whether the user chose a custom poster and its file is there.
bool custom_poster_chosen(const BatchState& state);

// The per-link procedure for one link of the list. A failure it does not catch itself ends the
// link and reaches the caller; `where` then names the step that was running.
LinkOutcome build_title(TitleRun& run, const std::string& url, std::string& where);

}  // namespace reelnest::batch
