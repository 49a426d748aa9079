/*
 * Reads and changes the folder lists that the duplicate index keeps per IMDb code. Each change to
 * a list decodes the stored JSON into entries, edits them and encodes them again, so bare paths of
 * older indexes become objects when their list is rewritten. built_folder_entries and
 * found_folder_entries do this for one code's list and answer nothing when it need not change;
 * they run inside the store's amend_member, on the list it passes in. The load, get, set and save
 * functions work on a whole index held by the caller.
 */
#include "core/batch/imdb_index.h"

#include <algorithm>

#include "core/base/utf8_path.h"
#include "core/batch/title_markers.h"
#include "core/store/data_store.h"
#include "core/store/plain_text.h"

namespace reelnest::batch {
namespace {

// A missing member, a null and a value of another type all read as absent, while an empty string
// is kept as text.
std::optional<std::string> text_member(const store::Json& entry, std::string_view key) {
  const store::Json* value = store::find_member(entry, key);
  if (value == nullptr || !value->is_string()) {
    return std::nullopt;
  }
  return value->get<std::string>();
}

// Absent text is written as null rather than left out, so that encoding the same entries gives
// equal JSON, which changed_entries relies on.
store::Json optional_text(const std::optional<std::string>& text) {
  return text ? store::Json(*text) : store::Json(nullptr);
}

}  // namespace

// An entry without a path matches nothing, and "/films/a" and "/films/a/" count as two folders.
bool lists_path(const std::vector<ImdbIndexEntry>& items, const std::string& path) {
  return std::any_of(items.begin(), items.end(),
                     [&](const ImdbIndexEntry& item) { return item.path == path; });
}

store::Json load_imdb_index(const base::Context& context) {
  return context.store->read(store::IMDB_INDEX);
}

void save_imdb_index(const base::Context& context, const store::Json& index_data) {
  if (index_data.is_object()) {
    context.store->write(store::IMDB_INDEX, index_data);
  }
}

std::vector<ImdbIndexEntry> get_imdb_items(const store::Json& index_data,
                                           std::string_view imdb_code) {
  const store::Json* entries = store::find_member(index_data, imdb_code);
  return entries == nullptr ? std::vector<ImdbIndexEntry>() : imdb_items_in(*entries);
}

std::vector<ImdbIndexEntry> imdb_items_in(const store::Json& entries) {
  std::vector<ImdbIndexEntry> items;
  if (!entries.is_array()) {
    return items;
  }
  for (const store::Json& entry : entries) {
    if (entry.is_object()) {
      // An object without a path still becomes an entry, so writing the list back does not drop
      // it.
      items.push_back({text_member(entry, "path"), text_member(entry, "mode")});
    } else if (entry.is_string()) {
      const std::string& path = entry.get_ref<const std::string&>();
      // An older index stored no mode here, so the folder's marker is consulted each time the list
      // is decoded, until a rewrite stores the mode with the path.
      items.push_back({path, read_mode_from_folder(base::path_from_utf8(path))});
    }
  }
  return items;
}

void set_imdb_items(store::Json& index_data, std::string_view imdb_code,
                    const std::vector<ImdbIndexEntry>& items) {
  if (!index_data.is_object()) {
    return;
  }
  index_data[std::string(imdb_code)] = imdb_entries_of(items);
}

store::Json imdb_entries_of(const std::vector<ImdbIndexEntry>& items) {
  // Starts as an explicit array, so that no items encode as an empty list.
  store::Json entries = store::Json::array();
  for (const ImdbIndexEntry& item : items) {
    entries.push_back({{"path", optional_text(item.path)}, {"mode", optional_text(item.mode)}});
  }
  return entries;
}

// A listed folder keeps its place in the list. If it is stored with "sub", building it again with
// "dub" changes the mode to "dub", while an absent or empty mode leaves "sub" standing.
void list_built_folder(std::vector<ImdbIndexEntry>& items, const std::string& path,
                       const std::optional<std::string>& mode) {
  const auto listed = std::find_if(items.begin(), items.end(),
                                   [&](const ImdbIndexEntry& item) { return item.path == path; });
  if (listed == items.end()) {
    items.push_back({path, mode});
  } else if (mode && !mode->empty()) {
    listed->mode = mode;
  }
}

namespace {

std::optional<store::Json> changed_entries(const std::optional<store::Json>& stored,
                                           const std::vector<ImdbIndexEntry>& items) {
  store::Json entries = imdb_entries_of(items);
  // Compares the encoded form, not just the entries: a list that still holds a bare path differs
  // from its objects and is therefore rewritten, even if no folder was added.
  if (stored && *stored == entries) {
    return std::nullopt;
  }
  return entries;
}

// A code not listed yet starts from an empty list, so its first folder takes the same way as later
// ones.
std::vector<ImdbIndexEntry> items_of(const std::optional<store::Json>& stored) {
  return stored ? imdb_items_in(*stored) : std::vector<ImdbIndexEntry>();
}

}  // namespace

std::optional<store::Json> built_folder_entries(const std::optional<store::Json>& stored,
                                                const std::string& path,
                                                const std::optional<std::string>& mode) {
  std::vector<ImdbIndexEntry> items = items_of(stored);
  list_built_folder(items, path, mode);
  return changed_entries(stored, items);
}

std::optional<store::Json> found_folder_entries(const std::optional<store::Json>& stored,
                                                const std::string& path,
                                                const std::optional<std::string>& mode) {
  std::vector<ImdbIndexEntry> items = items_of(stored);
  if (lists_path(items, path)) {
    // Answered before anything is encoded, so unlike built_folder_entries this leaves a list with
    // bare paths as it is when the folder is already there.
    return std::nullopt;
  }
  items.push_back({path, mode});
  return changed_entries(stored, items);
}

void add_imdb_to_index(const base::Context& context, std::string_view imdb_code,
                       const std::filesystem::path& folder_path,
                       const std::optional<std::string>& mode) {
  try {
    // Converted inside the try block, so that a path that cannot be converted is logged like a
    // store failure instead of reaching the caller.
    const std::string path = base::utf8_of(folder_path);
    context.store->amend_member(store::IMDB_INDEX, imdb_code,
                                [&](const std::optional<store::Json>& stored) {
                                  return built_folder_entries(stored, path, mode);
                                });
  } catch (const std::exception& e) {
    context.log.debug(std::string("بهروزرسانی imdb_index ناموفق: ") + e.what());
  }
}

bool add_found_folder_to_index(const base::Context& context, store::Json& index_data,
                               std::string_view imdb_code, std::vector<ImdbIndexEntry>& items,
                               const std::filesystem::path& found_folder) {
  const std::string path = base::utf8_of(found_folder);
  if (lists_path(items, path)) {
    return false;
  }
  // Read after the check above, so a folder already listed costs no look at its marker.
  const std::optional<std::string> mode = read_mode_from_folder(found_folder);
  items.push_back({path, mode});
  // Updates the caller's copy in memory only. The store is then amended for this one code, so an
  // outdated `index_data` cannot overwrite the lists of other codes.
  set_imdb_items(index_data, imdb_code, items);
  // Made on the stored index as it is now, which may hold folders added meanwhile.
  context.store->amend_member(store::IMDB_INDEX, imdb_code,
                              [&](const std::optional<store::Json>& stored) {
                                return found_folder_entries(stored, path, mode);
                              });
  return true;
}

}  // namespace reelnest::batch
