#pragma once

#include <filesystem>
#include <string_view>

namespace reelnest::platform {

// Adds `bytes` at the end of `path` (created readable by its owner alone when missing) and
// flushes the file's data to the disk before returning. A cut during the call may leave only the
// beginning of `bytes` at the end; what was there before stays as it was. Throws
// std::system_error.
void append_durably(const std::filesystem::path& path, std::string_view bytes);

}  // namespace reelnest::platform
