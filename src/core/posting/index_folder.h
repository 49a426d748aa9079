#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/base/context.h"

namespace reelnest::posting {

// The folder the duplicate index lists for `imdb_code` built as `mode`, the newest when there
// are several; folders no longer on the disk are passed over. Nothing when none is left.
std::optional<std::filesystem::path> indexed_title_folder(const base::Context& context,
                                                          std::string_view imdb_code,
                                                          std::string_view mode);

}  // namespace reelnest::posting
