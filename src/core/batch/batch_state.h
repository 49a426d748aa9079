#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "core/metadata/lookup_memo.h"
#include "core/metadata/tmdb_gate.h"
#include "core/store/json_text.h"

namespace reelnest::batch {

// What batch runs of one program run carry from one to the next. Part of the program's state
// (app::AppState); a run owns it while it runs.
struct BatchState {
  std::optional<std::filesystem::path> custom_poster_path;
  std::optional<store::Json> last_movie_info;
  std::optional<std::filesystem::path> last_movie_folder;
  std::set<std::string> processed_imdb_ids;
  // Title lookups of this program run, shared by every batch run.
  metadata::LookupMemo lookup_memo;
  // The one rate limit of every TMDB request of this program run.
  metadata::TmdbGate tmdb_gate;
};

}  // namespace reelnest::batch
