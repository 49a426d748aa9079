#pragma once

#include <filesystem>

#include "core/base/context.h"

namespace reelnest::batch {

// What a cut run leaves behind, once it is older than store::STALE_TEMPORARY_AGE by its
// modification time (a transfer in progress keeps its file's time fresh): the temporary files
// of the program's writes, the parts of downloads, and hidden folders of titles that were
// never given their names. Each is removed with an INFO line. Never fails.
//
// In a destination: its own files and its hidden title folders. In a title folder: its files
// and those of the folders inside it (season folders). Answers how many were removed.
int sweep_destination(const base::Context& context, const std::filesystem::path& destination);
int sweep_title_folder(const base::Context& context, const std::filesystem::path& folder);

}  // namespace reelnest::batch
