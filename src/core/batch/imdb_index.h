#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/context.h"
#include "core/store/json_text.h"

// The duplicate index "imdb_index.json" in the encrypted store: which title folders were built
// for each IMDb code, across program runs and target folders. Its value is an object
//   {"tt0111161": [{"path": "/films/...", "mode": "sub"}, "/older/bare/path", ...], ...}
// whose lists hold one entry per folder in the order they were built: an object with "path"
// and "mode" ("dub", "sub" or null), or, in older indexes, the bare path. Entries are never
// removed, and paths are compared as exact text.
namespace reelnest::batch {

// One folder of a code as the readers hand it out.
struct ImdbIndexEntry {
  std::optional<std::string> path;
  std::optional<std::string> mode;

  friend bool operator==(const ImdbIndexEntry&, const ImdbIndexEntry&) = default;
};

// Whether one of `items` is the folder `path` (paths compare as exact text).
bool lists_path(const std::vector<ImdbIndexEntry>& items, const std::string& path);

// The stored index; an empty object when it is missing, unreadable or not an object.
store::Json load_imdb_index(const base::Context& context);

// Stores `index_data` when it is an object and does nothing otherwise. Store failures reach the
// caller.
void save_imdb_index(const base::Context& context, const store::Json& index_data);

// The entries of `imdb_code` in stored order. A bare path gets the mode of its folder's ".mode"
// read now; an object's members that are not text count as absent; entries of any other type
// are passed over. Empty for an unknown code or an index that is not an object.
std::vector<ImdbIndexEntry> get_imdb_items(const store::Json& index_data,
                                           std::string_view imdb_code);

// The entries of one code's stored list, read as get_imdb_items reads them.
std::vector<ImdbIndexEntry> imdb_items_in(const store::Json& entries);

// A code's list as it is stored: every entry an object, absent members as null.
store::Json imdb_entries_of(const std::vector<ImdbIndexEntry>& items);

// Replaces the list of `imdb_code` with `items` written as objects (absent members as null);
// the other codes stay as they are. Does nothing when `index_data` is not an object.
void set_imdb_items(store::Json& index_data, std::string_view imdb_code,
                    const std::vector<ImdbIndexEntry>& items);

// Lists the folder `path` in `items` as add_imdb_to_index does.
void list_built_folder(std::vector<ImdbIndexEntry>& items, const std::string& path,
                       const std::optional<std::string>& mode);

// A code's stored list (nothing when the code is not listed) after listing the folder `path`
// as list_built_folder does, every entry an object; nothing when the list stays as it is.
std::optional<store::Json> built_folder_entries(const std::optional<store::Json>& stored,
                                                const std::string& path,
                                                const std::optional<std::string>& mode);

// The same for a folder the marker scan found: appended with `mode` when not listed yet, the
// code's entries otherwise left as they are.
std::optional<store::Json> found_folder_entries(const std::optional<store::Json>& stored,
                                                const std::string& path,
                                                const std::optional<std::string>& mode);

// Records that `folder_path` was built for `imdb_code`. A folder already listed keeps its entry
// and takes `mode` only when that is given and non-empty; a new folder is appended. Never
// throws: a failure leaves the index as it was (DEBUG log line).
void add_imdb_to_index(const base::Context& context, std::string_view imdb_code,
                       const std::filesystem::path& folder_path,
                       const std::optional<std::string>& mode = std::nullopt);

// Adds a folder that the marker scan found to `items` and to the stored index, with the mode of
// its ".mode" marker, when `items` does not list it yet. Returns whether it was added. Store
// failures reach the caller.
bool add_found_folder_to_index(const base::Context& context, store::Json& index_data,
                               std::string_view imdb_code, std::vector<ImdbIndexEntry>& items,
                               const std::filesystem::path& found_folder);

}  // namespace reelnest::batch
