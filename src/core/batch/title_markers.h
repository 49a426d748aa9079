#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Every title folder a build creates carries two marker files, UTF-8 text without a line break:
//   .imdb_id   the IMDb code, for example tt0111161
//   .mode      the kind of the build, "dub" or "sub"
// Readers strip the white space around the content.
namespace reelnest::batch {

inline constexpr std::string_view IMDB_ID_MARKER = ".imdb_id";
inline constexpr std::string_view MODE_MARKER = ".mode";

// Writes both markers into `folder`. Throws std::system_error or
// std::filesystem::filesystem_error when one cannot be written.
void write_title_markers(const std::filesystem::path& folder, std::string_view imdb_code,
                         std::string_view mode);

// The stripped content of the marker `marker_name` in `folder`; nothing when the marker is
// missing, cannot be read or is not UTF-8 text.
std::optional<std::string> read_marker(const std::filesystem::path& folder,
                                       std::string_view marker_name);

// The stripped content of `folder`'s ".mode", not checked against the known modes.
std::optional<std::string> read_mode_from_folder(const std::filesystem::path& folder);

}  // namespace reelnest::batch
