#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/base/context.h"

namespace reelnest::update {

// The place of a zip entry inside the extraction folder: "/" and "\" both separate, and
// absolute roots, a leading drive ("C:"), empty, "." and ".." parts are dropped, so no entry
// reaches outside. Nothing when no part is left.
std::optional<std::filesystem::path> confined_entry_path(std::string_view entry_name);

// Extracts every entry of the zip archive `archive` into `folder` (created as needed; files of
// the same name are overwritten, other files stay). Symbolic-link entries are skipped with a
// warning in the log. Throws std::runtime_error for an archive that cannot be read and when
// the entries would expand beyond `max_bytes` in total, and std::filesystem::filesystem_error
// or std::system_error for a file that cannot be written.
void extract_zip_archive(const base::Context& context, const std::filesystem::path& archive,
                         const std::filesystem::path& folder, std::uint64_t max_bytes);

}  // namespace reelnest::update
