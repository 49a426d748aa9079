#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/log_file.h"
#include "core/platform/durable_folder.h"

// Every title folder a build creates carries two marker files, UTF-8 text without a line break:
//   .imdb_id   the IMDb code, for example tt0111161
//   .mode      the kind of the build, "dub" or "sub"
// Readers strip the white space around the content. A third marker is written last, once every
// other file of the title is on the disk:
//   .reelnest-done   the steps of the build that failed, one name per line ("poster",
//                    "icon"...), empty when none did
// A folder with the first two and without it is unfinished (a stop, a crash or a power cut came
// first); older versions write and read no such marker.
namespace reelnest::batch {

inline constexpr std::string_view IMDB_ID_MARKER = ".imdb_id";
inline constexpr std::string_view MODE_MARKER = ".mode";
inline constexpr std::string_view COMPLETION_MARKER = ".reelnest-done";
// A marker holds a code, a mode or a few step names; a larger file of a marker's name is no
// marker and is never read whole (a library may hold anything).
inline constexpr std::size_t MAX_MARKER_BYTES = 4096;

// Writes both markers into `folder`, each flushed to the disk, under their own names: `folder` is
// one nobody reads yet (a title folder before it gets its name). Throws std::system_error or
// std::filesystem::filesystem_error when one cannot be written.
void write_title_markers(const std::filesystem::path& folder, std::string_view imdb_code,
                         std::string_view mode);

// Writes the completion marker once everything else of the title folder is on the disk: the data
// of every file in the folder and its season folders flushed in one pass, the folders (and the
// destination holding the title folder) synced once, and only then the marker, from a flushed
// temporary file, given its name. A cut before that leaves no marker: the folder is unfinished,
// and the next build of the title finishes it. Throws std::system_error or
// std::filesystem::filesystem_error; the folder then has no new marker (an old one stays).
void write_completion_marker(const std::filesystem::path& folder,
                             const std::vector<std::string>& failed_steps,
                             platform::FileSystemSteps& steps = platform::system_file_steps());

// The failed steps the completion marker lists; nothing when the folder has no completion
// marker (or it cannot be read), as read_marker.
std::optional<std::vector<std::string>> read_completion_marker(const std::filesystem::path& folder,
                                                               base::LogFile* log = nullptr);

// The stripped content of the marker `marker_name` in `folder`; nothing when the marker is
// missing, cannot be read, is larger than MAX_MARKER_BYTES or is not UTF-8 text. `log`, when
// given, gets a WARNING line for one too large.
std::optional<std::string> read_marker(const std::filesystem::path& folder,
                                       std::string_view marker_name, base::LogFile* log = nullptr);

// The stripped content of `folder`'s ".mode", not checked against the known modes.
std::optional<std::string> read_mode_from_folder(const std::filesystem::path& folder,
                                                 base::LogFile* log = nullptr);

}  // namespace reelnest::batch
