/*
 * Deletes aged leftovers of interrupted work and counts what went. Both entry points walk files
 * through sweep_files, each with its own depth, and the destination sweep then makes a second pass
 * for building folders. An entry goes only when its kind and name match and is_stale agrees. File
 * system calls report through error codes, so a failure skips an entry or ends one listing instead
 * of throwing.
 */
#include "core/batch/leftover_sweep.h"

#include <string>

#include "core/base/utf8_path.h"
#include "core/batch/title_folder_making.h"
#include "core/download/partial_file.h"
#include "core/store/atomic_file.h"

namespace reelnest::batch {
namespace {

namespace fs = std::filesystem;

// An entry whose time cannot be read counts as fresh and stays. So does one dated in the future,
// as its age comes out negative.
bool is_stale(const fs::directory_entry& entry) {
  std::error_code error;
  const auto written = entry.last_write_time(error);
  return !error && fs::file_time_type::clock::now() - written > store::STALE_TEMPORARY_AGE;
}

bool is_leftover_file(const fs::directory_entry& entry) {
  std::error_code error;
  const std::string name = base::utf8_of(entry.path().filename());
  return entry.is_regular_file(error) &&
         (store::is_temporary_file_name(name) || download::is_partial_download_name(name));
}

bool is_building_folder(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.is_directory(error) &&
         base::utf8_of(entry.path().filename()).starts_with(BUILDING_FOLDER_HEAD);
}

void remove_leftover(const base::Context& context, const fs::path& path, int& removed) {
  std::error_code error;
  // A path that is already gone is no error for remove_all, so it is still logged and counted as
  // removed.
  fs::remove_all(path, error);
  if (error) {
    context.log.warning("باقیمانده کار ناتمام پاک نشد: " + base::utf8_of(path) + ": " +
                        error.message());
    return;
  }
  context.log.info("باقیمانده کار ناتمام پاک شد: " + base::utf8_of(path));
  ++removed;
}

// `inner_depth` levels of folders below `folder` are swept too.
void sweep_files(const base::Context& context, const fs::path& folder, int inner_depth,
                 int& removed) {
  std::error_code error;
  // A folder that cannot be opened yields the end iterator, and a failed step ends the loop;
  // either way the rest of that folder is passed over without a log line.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code ignored;
    if (is_leftover_file(*entry) && is_stale(*entry)) {
      // Links to folders are not entered, which keeps the sweep inside the given tree.
      remove_leftover(context, entry->path(), removed);
    } else if (inner_depth > 0 && entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
      sweep_files(context, entry->path(), inner_depth - 1, removed);
    }
  }
}

}  // namespace

int sweep_destination(const base::Context& context, const fs::path& destination) {
  int removed = 0;
  // Depth 0 leaves the insides of title folders alone; sweep_title_folder handles those one at a
  // time.
  sweep_files(context, destination, 0, removed);
  std::error_code error;
  for (fs::directory_iterator entry(destination, error), end; !error && entry != end;
       entry.increment(error)) {
    if (is_building_folder(*entry) && is_stale(*entry)) {
      remove_leftover(context, entry->path(), removed);
    }
  }
  return removed;
}

int sweep_title_folder(const base::Context& context, const fs::path& folder) {
  int removed = 0;
  sweep_files(context, folder, 1, removed);
  return removed;
}

}  // namespace reelnest::batch
