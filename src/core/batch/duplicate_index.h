#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/context.h"
#include "core/batch/imdb_index.h"

namespace reelnest::batch {

// The duplicate index as one batch run uses it. The data store keeps the index (read once, and
// again only when another process wrote it whole); each folder the run lists is one record of
// the index's journal, stored before the call returns, so a cut after any title loses none.
// At the run's end, which is this object's end (a stop included), the store writes the index
// and the history whole and empties their journals. The stored entries are what
// add_imdb_to_index and add_found_folder_to_index store.
class DuplicateIndex {
 public:
  explicit DuplicateIndex(const base::Context& context) : context_(context) {}
  DuplicateIndex(const DuplicateIndex&) = delete;
  DuplicateIndex& operator=(const DuplicateIndex&) = delete;
  ~DuplicateIndex();

  // As get_imdb_items on the stored index.
  std::vector<ImdbIndexEntry> items(std::string_view imdb_code);

  // As add_imdb_to_index: never throws (DEBUG log line). A folder that could not be stored is
  // tried again with the run's next change and at its end; answers whether this one and every
  // one before it is stored.
  bool add_built_folder(std::string_view imdb_code, const std::filesystem::path& folder_path,
                        const std::optional<std::string>& mode);

  // As add_found_folder_to_index, with `items` the code's entries; store failures reach the
  // caller.
  bool add_found_folder(std::string_view imdb_code, std::vector<ImdbIndexEntry>& items,
                        const std::filesystem::path& found_folder);

 private:
  struct Change {
    std::string imdb_code;
    std::string path;
    std::optional<std::string> mode;
  };
  void store(const Change& change);
  // Stores the changes that failed before; answers whether none is left.
  bool store_unsaved();

  const base::Context& context_;
  std::vector<Change> unsaved_;
};

}  // namespace reelnest::batch
