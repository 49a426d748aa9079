/*
 * Finds a free folder name by probing the file system, first with the cleaned name and then with
 * numbered ones. The answer holds only for the moment of the check: nothing is reserved, so
 * another program may take the name before the caller creates the folder.
 */
#include "core/batch/unique_folder_path.h"

#include <string>
#include <system_error>

#include "core/base/file_name.h"
#include "core/base/utf8_path.h"

namespace reelnest::batch {
namespace {

namespace fs = std::filesystem;

// "", "." and ".." would name the parent folder or one above it.
bool names_a_child(std::string_view name) {
  return !name.empty() && name != "." && name != "..";
}

// Whether something is at `path`; throws std::filesystem::filesystem_error when the file system
// cannot tell.
bool something_exists_at(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  // A missing path may set an error as well, so not_found counts as an answer. Links are not
  // followed, which is why a dangling one still occupies its name.
  if (error && status.type() != fs::file_type::not_found) {
    throw fs::filesystem_error("cannot look at a folder name", path, error);
  }
  return fs::exists(status);
}

std::string numbered_name(std::string_view base_name, unsigned long long n) {
  return base::sanitize_filename(std::string(base_name) + " (" + std::to_string(n) + ")");
}

}  // namespace

fs::path get_unique_folder_path(const fs::path& parent_dir, std::string_view base_name) {
  const std::string base = base::sanitize_filename(base_name);
  // Worked out before the try block so that the handler has a name ready without asking the file
  // system again.
  const std::string fallback = names_a_child(base) ? base : numbered_name(base, 2);
  try {
    if (names_a_child(base) && !something_exists_at(parent_dir / base::path_from_utf8(base))) {
      return parent_dir / base::path_from_utf8(base);
    }
    for (unsigned long long n = 2;; ++n) {
      const fs::path candidate = parent_dir / base::path_from_utf8(numbered_name(base, n));
      if (!something_exists_at(candidate)) {
        return candidate;
      }
    }
  } catch (const std::exception&) {
    return parent_dir / base::path_from_utf8(fallback);
  }
}

}  // namespace reelnest::batch
