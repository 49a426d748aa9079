#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/batch/batch_run.h"
#include "core/batch/duplicate_index.h"
#include "core/batch/run_lookups.h"
#include "core/batch/title_posters.h"
#include "core/imaging/poster_assets.h"
#include "core/net/transfer_slots.h"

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
  // The answer "yes for all" (true) or "no for all" (false) to the duplicate question, which
  // stands for the rest of the run.
  std::optional<bool> duplicate_answer_for_all{};
  DuplicateIndex duplicate_index{services.context};
  // The run's cap on image transfers at once, more of them while the answers are slow.
  std::shared_ptr<net::TransferSlots> image_slots = std::make_shared<net::TransferSlots>(
      net::TransferSlots::DEFAULT_IMAGE_TRANSFERS, net::TransferSlots::DEFAULT_BODY_BUDGET,
      net::SlotGrowth{});
  // The link being built: its place in the list, the seed of its random source, and its poster
  // work when that was done ahead (taken by the link's turn).
  std::size_t link_index = 0;
  std::uint32_t seed = 0;
  std::function<std::unique_ptr<PreparedTitle>(const PosterPlan&)> take_prepared{};
};

// Notes a step of the current title that failed although the title is built (once each).
void note_failed_step(TitleRun& run, std::string_view step);

// The folder a title found as `info` gets under `target` now: its fitted name, made unique.
// Throws LinkFailure when the destination's path leaves no room for it.
std::filesystem::path title_folder_for(const BatchServices& services,
                                       const std::filesystem::path& target,
                                       const metadata::TitleInfo& info, const std::string& mode);

// "{title}: {step}, {step}" for the current title.
std::string failed_steps_line(const TitleRun& run);

enum class LinkOutcome { built, skipped };

// Thrown at a stop point of the per-link procedure once the user asked the run to stop: the
// title keeps what its finished steps wrote, and no later step or title runs. It is no
// std::exception, so the steps' handlers of failures pass it on; a `catch (...)` between a
// stop point and the run catches `const RunStopped&` first and rethrows it.
struct RunStopped {};

// Between two steps: throws RunStopped when a stop was asked for.
void stop_point(const BatchServices& services);

// Whether the user chose a custom poster and its file is there.
bool custom_poster_chosen(const BatchState& state);

// The per-link procedure for one link of the list. A failure it does not catch itself ends the
// link and reaches the caller; `where` then names the step that was running.
LinkOutcome build_title(TitleRun& run, const std::string& url, std::string& where);

}  // namespace reelnest::batch
