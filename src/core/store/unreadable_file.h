#pragma once

#include <filesystem>
#include <optional>

#include "core/base/context.h"

namespace reelnest::store {

// Moves a kept file that cannot be read as what it should be out of the way, as
// "<name>.unreadable-<YYYYMMDD-HHMMSS>" in the same folder (with "-<nine digits>" after it when
// that name is taken), so that nothing new is written over it and it takes the place of no other
// file: a WARNING line, and the user is told where it went. Answers the new path; nothing (after
// an ERROR line) when the file could not be moved.
std::optional<std::filesystem::path> set_aside_unreadable_file(const base::Context& context,
                                                               const std::filesystem::path& file);

}  // namespace reelnest::store
