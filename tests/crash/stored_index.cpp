/*
 * Sets up a context over one application data folder, with a clock and log of its own, and answers
 * each lookup by calling the index loader again.
 */
#include "stored_index.h"

#include "core/base/app_paths.h"
#include "core/base/constants.h"
#include "core/store/data_store.h"

namespace reelnest::crash {

StoredIndex::StoredIndex(const std::filesystem::path& appdata,
                         const std::filesystem::path& log_file)
    : log_(std::make_unique<base::LogFile>(log_file, clock_)) {
  context_ = std::make_unique<base::Context>(
      base::Context{*log_, clock_, base::AppPaths::inside(appdata / base::APP_DATA_DIR_NAME)});
  // The store is constructed from the context that then holds it, so the context must exist first.
  context_->store = std::make_shared<store::DataStore>(*context_);
}

std::vector<batch::ImdbIndexEntry> StoredIndex::entries(const std::string& imdb_code) const {
  return batch::get_imdb_items(batch::load_imdb_index(*context_), imdb_code);
}

}  // namespace reelnest::crash
