#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace reelnest::store {

// Replaces `target` with `bytes` so that a reader sees either the old content or the new one,
// never a part: the bytes go to a temporary file in the same folder, are flushed to the disk and
// the temporary file is renamed over the target. On failure the temporary file is removed, the
// target is left as it was and std::system_error / std::filesystem::filesystem_error is thrown.
// `unflushed` skips the flush to the disk, for files that can be made again (images): a power
// cut may then lose the new file, but never leaves part of it under the target's name.
enum class Durability { flushed, unflushed };
void write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                           Durability durability = Durability::flushed);

// The whole content of a file. Throws std::system_error when it cannot be read.
std::string read_whole_file(const std::filesystem::path& path);

}  // namespace reelnest::store
