/*
 * Walks a folder tree and sets the icon again wherever the icon file is present, gathering the
 * outcome in one FolderIconRefresh. refresh_folder_icons takes a folder off its stack, passes it
 * to refresh_one and then pushes what subfolders finds in it. A folder that cannot be set or
 * listed does not end the walk.
 */
#include "core/imaging/folder_icon_refresh.h"

#include <system_error>

#include "core/base/utf8_path.h"
#include "core/imaging/folder_shell_settings.h"

namespace reelnest::imaging {
namespace {

void refresh_one(const base::Context& ctx, const std::filesystem::path& folder,
                 FolderIconRefresh& result) {
  std::error_code error;
  // With an error code the test answers false instead of throwing, so a folder without the icon
  // file counts as neither refreshed nor failed.
  if (!std::filesystem::is_regular_file(folder / FOLDER_ICON_FILE, error)) {
    return;
  }
  if (set_folder_icon(ctx, folder, FOLDER_ICON_FILE)) {
    ++result.refreshed;
  } else {
    result.failed.push_back(folder);
  }
}

void warn_unreadable(const base::Context& ctx, const std::filesystem::path& folder,
                     const std::error_code& error) {
  ctx.log.warning("پوشه برای به‌روزرسانی آیکون خوانده نشد: " +
                  base::utf8_of(folder) + ": " + error.message());
}

// The folders directly inside `folder`, symbolic links left out.
std::vector<std::filesystem::path> subfolders(const base::Context& ctx,
                                              const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  // A failed open skips the loop and a failed increment ends it; folders found before the failure
  // are still returned, after the warning.
  for (const std::filesystem::directory_iterator end; !error && entries != end;
       entries.increment(error)) {
    // Kept apart from error so that one entry whose kind cannot be read is skipped without ending
    // the listing.
    std::error_code kind_error;
    // is_directory follows links, so the link test has to come first; a followed link could lead
    // the walk round in a circle.
    if (!entries->is_symlink(kind_error) && entries->is_directory(kind_error)) {
      found.push_back(entries->path());
    }
  }
  if (error) {
    warn_unreadable(ctx, folder, error);
  }
  return found;
}

}  // namespace

FolderIconRefresh refresh_folder_icons(const base::Context& ctx,
                                       const std::filesystem::path& root) {
  if (!std::filesystem::is_directory(root)) {
    throw std::system_error(std::make_error_code(std::errc::not_a_directory),
                            "not a folder: " + base::utf8_of(root));
  }
  FolderIconRefresh result;
  // Depth first with a stack of its own: a deep tree cannot exhaust the call stack.
  std::vector<std::filesystem::path> pending{root};
  while (!pending.empty()) {
    // Moved out before pop_back, which destroys the element.
    const std::filesystem::path folder = std::move(pending.back());
    pending.pop_back();
    refresh_one(ctx, folder, result);
    for (std::filesystem::path& inside : subfolders(ctx, folder)) {
      pending.push_back(std::move(inside));
    }
  }
  return result;
}

}  // namespace reelnest::imaging
