#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/base/user_interface.h"
#include "core/batch/batch_state.h"
#include "core/imaging/folder_mask.h"
#include "core/imaging/poster_assets.h"
#include "core/metadata/title_lookup.h"
#include "core/platform/path_limit.h"

// The batch build: every link of the list becomes a title folder with its markers, posters,
// icons, trailer shortcut and season folders.
namespace reelnest::batch {

// What the face that starts a run owns: the link rows as typed, the save location and the
// switches of the build.
struct BatchRequest {
  std::vector<std::string> links;
  std::string save_path;
  bool trailer = true;              // var_trailer: write the trailer shortcut
  bool make_icon = true;            // var_make_icon: folder icons of title and season folders
  std::string dubsub_mode = "sub";  // var_dub: "dub" or "sub"
  std::string direct_link;          // entry_custom_url: downloaded into every title folder
};

// What a run reaches besides its request.
struct BatchServices {
  BatchServices(const base::Context& context_, const base::Settings& settings_, BatchState& state_,
                base::UserInterface& ui_, std::filesystem::path resource_dir_,
                imaging::RandomEngine& random_)
      : context(context_),
        settings(settings_),
        state(state_),
        ui(ui_),
        resource_dir(std::move(resource_dir_)),
        random(random_),
        folder_mask(context_.paths.app_data_dir / imaging::FOLDER_MASK_FILE) {}

  const base::Context& context;
  const base::Settings& settings;
  BatchState& state;
  base::UserInterface& ui;
  std::filesystem::path resource_dir;  // the poster font and logo
  imaging::RandomEngine& random;
  // The folder silhouette, made on first use in the application data folder.
  std::filesystem::path folder_mask;
  metadata::LookupLimits lookup_limits{};
  // How many titles the counting pass looks up at once, ahead of their turn (0: each at its own
  // turn).
  int lookups_ahead = 2;
  // What the titles prepared ahead and not yet written may hold in memory (their pictures and
  // drawings) before the run prepares no further title.
  std::size_t prefetch_held_bytes = 256 * 1024 * 1024;
  // How the poster job waits between download tries; empty: it sleeps.
  std::function<void(std::chrono::milliseconds)> poster_retry_wait;
  // The progress animation after each poster result.
  std::chrono::duration<double> animation_time{0.5};
  // The longest whole path the names made must keep within (Windows without long paths).
  std::optional<std::size_t> path_limit = platform::path_length_limit();
  // Called after each title built to the end, in link order, with its IMDb code and its
  // `last_movie_info` (the automatic posting to the channel). Must not block the run.
  std::function<void(const std::string& imdb_code, const store::Json& last_movie_info)> title_built;
};

// How a run went, for faces that report it as a whole (the command line's exit status).
struct BatchOutcome {
  bool started = false;    // got past the two checks at the start
  bool completed = false;  // reached its end without a run-level failure
  bool stopped = false;    // the user asked it to stop before its last link was done
  int built = 0;           // links whose title was built to the end
  int skipped = 0;         // repeated codes, and codes the user chose not to build again
  int failed = 0;          // links that ended in a failure
  // Titles built with a step that failed, as "{title}: {step}, {step}", in link order. The
  // steps: "translation" (the summary stayed English), "persian posters" (the Persian images
  // list could not be had), "history", "download" (the direct link), "icon" (a title or season
  // folder without its icon or its shell settings), "poster", "composite" (the info poster),
  // "composite: thumbnails" and "composite: portraits" (an info poster drawn without some of
  // the further posters or cast pictures TMDB has), "trailer", "completion" (the completion
  // marker), "index".
  std::vector<std::string> failed_steps;
  // The links that ended in a failure, as the run read them, in link order.
  std::vector<std::string> failed_links;
  // A link failed because no TMDB API key is set.
  bool api_key_missing = false;

  bool all_succeeded() const {
    return started && completed && !stopped && failed == 0 && failed_steps.empty();
  }
};

// Runs the batch build on the calling thread (a worker of the window), reporting through the
// user interface and the log file; one link's failure is shown (base::UserInterface::show_failure)
// and the run goes on. A stop
// asked for through the interface ends it at the next stop point: the title in progress keeps
// what it has and counts as not built, no later title is started.
BatchOutcome save_movies(const BatchServices& services, const BatchRequest& request);

// Run at the end of a successful run. Nothing the run holds outlives it except what the
// program keeps on purpose (the lookup memo, the last title), so it only logs.
void cleanup_memory(const base::Context& context);

}  // namespace reelnest::batch
