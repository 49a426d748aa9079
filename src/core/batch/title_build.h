#pragma once

#include <filesystem>
#include <string>

#include "core/batch/batch_run.h"
#include "core/batch/duplicate_index.h"
#include "core/imaging/poster_assets.h"

namespace reelnest::batch {

// What one run shares between its links.
struct TitleRun {
  const BatchServices& services;
  const BatchRequest& request;
  const imaging::PosterAssets& assets;
  std::filesystem::path target_dir;
  int poster_progress = 0;  // poster results taken so far in this run
  DuplicateIndex duplicate_index{services.context};
};

enum class LinkOutcome { built, skipped };

// Whether the user chose a custom poster and its file is there.
bool custom_poster_chosen(const BatchState& state);

// The per-link procedure for one link of the list. A failure it does not catch itself ends the
// link and reaches the caller; `where` then names the step that was running.
LinkOutcome build_title(TitleRun& run, const std::string& url, std::string& where);

}  // namespace reelnest::batch
