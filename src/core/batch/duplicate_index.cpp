/*
 * Lists a batch run's folders in the stored duplicate index, amending one code's list per folder.
 * Built folders go through a queue in memory, where a change whose store call threw waits for the
 * next try; folders found by the marker scan go straight to the store and their failures reach the
 * caller. The destructor makes the last try, so the context and its store must outlive this
 * object.
 */
#include "core/batch/duplicate_index.h"

#include <exception>

#include "core/base/utf8_path.h"
#include "core/batch/title_markers.h"
#include "core/store/data_store.h"

namespace reelnest::batch {

// The retry comes before the fold, so that a change stored only now is part of what gets folded.
DuplicateIndex::~DuplicateIndex() {
  store_unsaved();
  context_.store->fold_journals();
}

std::vector<ImdbIndexEntry> DuplicateIndex::items(std::string_view imdb_code) {
  const std::optional<store::Json> entries =
      context_.store->find_member_of(store::IMDB_INDEX, imdb_code);
  return entries ? imdb_items_in(*entries) : std::vector<ImdbIndexEntry>();
}

void DuplicateIndex::store(const Change& change) {
  context_.store->amend_member(store::IMDB_INDEX, change.imdb_code,
                               [&](const std::optional<store::Json>& stored) {
                                 return built_folder_entries(stored, change.path, change.mode);
                               });
}

bool DuplicateIndex::store_unsaved() {
  std::vector<Change> failed;
  // One failure does not hold up the rest: with A, B and C queued and B throwing, A and C are
  // stored and B alone stays queued.
  for (const Change& change : unsaved_) {
    try {
      store(change);
    } catch (const std::exception& e) {
      context_.log.debug(std::string("بهروزرسانی imdb_index ناموفق: ") + e.what());
      failed.push_back(change);
    }
  }
  unsaved_ = std::move(failed);
  return unsaved_.empty();
}

bool DuplicateIndex::add_built_folder(std::string_view imdb_code,
                                      const std::filesystem::path& folder_path,
                                      const std::optional<std::string>& mode) {
  // Queued behind earlier failures, so the answer can be false although this folder itself was
  // stored.
  unsaved_.push_back({std::string(imdb_code), base::utf8_of(folder_path), mode});
  return store_unsaved();
}

bool DuplicateIndex::add_found_folder(std::string_view imdb_code,
                                      std::vector<ImdbIndexEntry>& items,
                                      const std::filesystem::path& found_folder) {
  const std::string path = base::utf8_of(found_folder);
  if (lists_path(items, path)) {
    return false;
  }
  const std::optional<std::string> mode = read_mode_from_folder(found_folder);
  items.push_back({path, mode});
  context_.store->amend_member(store::IMDB_INDEX, imdb_code,
                               [&](const std::optional<store::Json>& stored) {
                                 // `items` may be older than the store, so the path is checked
                                 // again on the stored list.
                                 return found_folder_entries(stored, path, mode);
                               });
  return true;
}

}  // namespace reelnest::batch
