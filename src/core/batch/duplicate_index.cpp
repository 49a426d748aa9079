#include "core/batch/duplicate_index.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "core/base/utf8_path.h"
#include "core/batch/title_markers.h"
#include "core/store/data_store.h"

namespace reelnest::batch {

// The ordered object is a vector of members; its own operator[] takes names.
store::Json::object_t::Container& DuplicateIndex::members() {
  return index_.get_ref<store::Json::object_t&>();
}

std::vector<ImdbIndexEntry> DuplicateIndex::items(std::string_view imdb_code) {
  catch_up();
  const auto found = positions_.find(std::string(imdb_code));
  if (found == positions_.end()) {
    return {};
  }
  return imdb_items_in(members()[found->second].second);
}

bool DuplicateIndex::add_built_folder(std::string_view imdb_code,
                                      const std::filesystem::path& folder_path,
                                      const std::optional<std::string>& mode) {
  try {
    change_and_store({std::string(imdb_code), base::utf8_of(folder_path), mode, false});
    return true;
  } catch (const std::exception& e) {
    context_.log.debug(std::string("بهروزرسانی imdb_index ناموفق: ") + e.what());
    return false;
  }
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
  change_and_store({std::string(imdb_code), path, mode, true});
  return true;
}

void DuplicateIndex::catch_up() {
  if (read_ && context_.store->stamp(store::IMDB_INDEX) == stamp_) {
    return;
  }
  // The stamp is taken first: a write that lands while the file is read makes the next
  // comparison differ, and the file is read again then.
  adopt(context_.store->stamp(store::IMDB_INDEX), load_imdb_index(context_));
}

void DuplicateIndex::adopt(std::optional<platform::FileStamp> stamp, store::Json index) {
  stamp_ = stamp;
  index_ = std::move(index);
  if (!index_.is_object()) {
    index_ = store::Json::object();
  }
  texts_.assign(index_);
  positions_.clear();
  for (std::size_t i = 0; i < members().size(); ++i) {
    positions_.emplace(members()[i].first, i);
  }
  read_ = true;
  for (const Change& change : changes_) {
    unsaved_ = make(change) || unsaved_;
  }
}

bool DuplicateIndex::make(const Change& change) {
  store::Json::object_t::Container& members = this->members();
  const auto found = positions_.find(change.imdb_code);
  store::Json* entries = found == positions_.end() ? nullptr : &members[found->second].second;
  std::vector<ImdbIndexEntry> items =
      entries == nullptr ? std::vector<ImdbIndexEntry>() : imdb_items_in(*entries);
  if (!change.found) {
    list_built_folder(items, change.path, change.mode);
  } else if (!lists_path(items, change.path)) {
    items.push_back({change.path, change.mode});
  }
  store::Json stored = imdb_entries_of(items);
  if (entries == nullptr) {
    // Appended past the ordered object's own search, which the hash above has done already.
    texts_.set(members.size(), change.imdb_code, stored);
    members.emplace_back(change.imdb_code, std::move(stored));
    positions_.emplace(change.imdb_code, members.size() - 1);
    return true;
  }
  if (*entries == stored) {
    return false;
  }
  texts_.set(found->second, change.imdb_code, stored);
  *entries = std::move(stored);
  return true;
}

void DuplicateIndex::change_and_store(Change change) {
  stamp_ = context_.store->transact(store::IMDB_INDEX, [&](store::DataStore::Transaction& stored) {
    if (!read_ || stored.stamp != stamp_) {
      adopt(stored.stamp, stored.read().value_or(store::Json::object()));
    }
    unsaved_ = make(change) || unsaved_;
    changes_.push_back(std::move(change));
    if (unsaved_) {
      stored.write_text(texts_.document());
      unsaved_ = false;
    }
  });
}

}  // namespace reelnest::batch
