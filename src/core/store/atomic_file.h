#pragma once

#include <chrono>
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
// After a successful write, the temporary files that earlier writes left in the folder when the
// program was killed are removed (see remove_stale_temporary_files).
// `access` is who may read the new file, its temporary file the same from its first byte (the
// owner alone: 0600; on Windows both inherit the folder's access list).
enum class Access { everyone, owner_only };
void write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                           Durability durability = Durability::flushed,
                           Access access = Access::everyone);

// Writes `bytes` as a new file `target`, flushed and readable by its owner alone, unless a file
// of that name exists: answers false then and leaves it as it is. The file appears complete or
// not at all (platform::publish_file). Throws as write_file_atomically.
bool write_file_exclusively(const std::filesystem::path& target, std::string_view bytes);

// A temporary file this old is left over from a write that never finished; a younger one may
// belong to a write in progress.
inline constexpr std::chrono::minutes STALE_TEMPORARY_AGE{10};

// A new name beside `target` of the writer's temporary files: "<name>.<12 hex digits>.tmp", the
// hex digits random. remove_stale_temporary_files and the sweep of a title folder's leftovers
// remove such files.
std::filesystem::path temporary_sibling(const std::filesystem::path& target);

// Whether `name` is one of the writer's temporary files: "<name>.<12 hex digits>.tmp".
bool is_temporary_file_name(std::string_view name);

// Removes the writer's temporary files ("<name>.<12 hex digits>.tmp") in `folder` that are older
// than STALE_TEMPORARY_AGE. Never fails.
void remove_stale_temporary_files(const std::filesystem::path& folder);

// The whole content of a file. Throws std::system_error when it cannot be read.
std::string read_whole_file(const std::filesystem::path& path);

}  // namespace reelnest::store
