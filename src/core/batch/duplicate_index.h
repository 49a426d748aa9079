#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/context.h"
#include "core/batch/imdb_index.h"
#include "core/platform/file_stamp.h"
#include "core/store/json_text.h"
#include "core/store/member_texts.h"

namespace reelnest::batch {

// The duplicate index as one batch run uses it: read from the data store at the first question
// and kept, written back whenever the run changes it, each change one read-modify-write under
// the store's locks. When the stored file changed since it was read or written here (another
// window or process built titles meanwhile), the file is read again and this run's changes are
// made on it anew before it is written, so no one loses another's folders. The stored text is what
// add_imdb_to_index and add_found_folder_to_index write.
class DuplicateIndex {
 public:
  explicit DuplicateIndex(const base::Context& context) : context_(context) {}

  // As get_imdb_items on the stored index.
  std::vector<ImdbIndexEntry> items(std::string_view imdb_code);

  // As add_imdb_to_index: never throws (DEBUG log line). Answers whether it was stored.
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
    bool found = false;  // a folder the marker scan found: listed, its entry otherwise unchanged
  };
  // Reads the stored index when it was not read yet or changed on disk since.
  void catch_up();
  // Takes `index` as the stored one and makes this run's changes on it.
  void adopt(std::optional<platform::FileStamp> stamp, store::Json index);
  store::Json::object_t::Container& members();
  // Makes `change` on the index in memory; answers whether the stored text changes.
  bool make(const Change& change);
  void change_and_store(Change change);

  const base::Context& context_;
  bool read_ = false;
  store::Json index_;
  std::unordered_map<std::string, std::size_t> positions_;  // member places in index_
  store::MemberTexts texts_;  // index_'s stored text, written again only where it changed
  std::optional<platform::FileStamp> stamp_;
  bool unsaved_ = false;
  std::vector<Change> changes_;  // this run's, to be made again on a re-read file
};

}  // namespace reelnest::batch
