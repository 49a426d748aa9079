#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/artwork/held_files.h"
#include "core/artwork/poster_download.h"
#include "core/artwork/title_images.h"
#include "core/base/log_file.h"
#include "core/batch/batch_run.h"
#include "core/batch/poster_jobs.h"
#include "core/batch/season_folders.h"
#include "core/imaging/poster_assets.h"
#include "core/metadata/title_info.h"
#include "core/net/transfer_slots.h"
#include "core/store/json_text.h"

namespace reelnest::batch {

struct TitleRun;

// Everything a title's posters and icon are made from; all of it is known before the title's
// turn except, for certain, its folder (a title earlier in the list may take the name).
struct PosterPlan {
  metadata::LookupResult info;
  std::filesystem::path folder;
  std::string mode;
  std::optional<std::filesystem::path> custom_poster;  // chosen, and its file there
  bool make_icon = true;
  bool trailer = true;  // the poster job writes the trailer shortcut too
  // The title's own random source is seeded with this, so that its drawings do not depend on
  // which titles were drawn before it, or when.
  std::uint32_t seed = 0;

  bool operator==(const PosterPlan& other) const;
};

// "{title_en}_{number}.jpg", the poster's name in `folder`, the title shortened so that the
// composite's name ("composite_" before it) fits too.
std::string poster_file_name(const std::filesystem::path& folder, std::string_view title_en,
                             std::size_t number, std::optional<std::size_t> path_limit);

// The plan of a title found as `info`, to be built into `folder`.
PosterPlan poster_plan(const BatchServices& services, const BatchRequest& request,
                       metadata::LookupResult info, std::filesystem::path folder,
                       std::uint32_t seed);

// A title's season folders and poster work done ahead of its turn, in memory: the images
// fetched, the posters, the composite and the icons drawn and encoded, every log line held.
// Nothing of it is visible until its turn writes it.
struct PreparedTitle {
  PreparedTitle(const base::LogFile& like, PosterPlan made_for)
      : log(base::LogFile::HoldRecords{}, like), files(log), plan(std::move(made_for)) {}

  base::LogFile log;
  artwork::HeldFiles files;
  PosterPlan plan;
  std::optional<CompositeSource> source;
  std::vector<artwork::PosterRequest> requests;
  std::vector<artwork::PosterOutcome> outcomes;
  std::exception_ptr failure;  // of the poster at `outcomes.size()`, when the work ended early
  std::optional<bool> icon_made;
  std::unique_ptr<PreparedSeasons> seasons;
};

// Every image the work of `plan` fetches, fetched in one round, side by side.
std::shared_ptr<const artwork::TitleImages> fetch_title_images(
    const BatchServices& services, const base::Context& ctx, const PosterPlan& plan,
    const std::shared_ptr<net::TransferSlots>& transfer_slots, std::stop_token stop);

// Does the work of `plan` ahead of its turn; touches no file of the title, asks nothing and
// shows nothing. Safe on any thread.
std::unique_ptr<PreparedTitle> prepare_title_posters(
    const BatchServices& services, const imaging::PosterAssets& assets,
    const std::shared_ptr<net::TransferSlots>& transfer_slots, std::stop_token stop,
    PosterPlan plan);

// At the title's turn: the poster work of `plan` as one title at a time does it, taking what
// `prepared` already did (null: all of it is done now, with the title's `images`).
void process_posters(TitleRun& run, const PosterPlan& plan, std::unique_ptr<PreparedTitle> prepared,
                     std::shared_ptr<const artwork::TitleImages> images);

}  // namespace reelnest::batch
