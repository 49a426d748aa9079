#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "core/metadata/lookup_memo.h"
#include "core/sharing/channel_links.h"
#include "core/store/json_text.h"

namespace reelnest::app {

// The process-wide state of one program run. Owned by the GUI thread and passed by reference.
struct AppState {
  std::optional<std::filesystem::path> custom_poster_path;
  std::optional<store::Json> last_movie_info;
  std::optional<std::filesystem::path> last_movie_folder;
  std::set<std::string> processed_imdb_ids;
  sharing::ChannelLinks links;
  // Title lookups of this program run, shared by every batch run.
  metadata::LookupMemo lookup_memo;
};

}  // namespace reelnest::app
