/*
 * Writes and reads the small text files that mark a title folder. Writing lets failures reach the
 * caller, while reading turns each failure into an empty result.
 */
#include "core/batch/title_markers.h"

#include "core/base/utf8_text.h"
#include "core/store/atomic_file.h"
#include "core/store/plain_text.h"

namespace reelnest::batch {

void write_title_markers(const std::filesystem::path& folder, std::string_view imdb_code,
                         std::string_view mode) {
  // The two writes are separate: when the second throws, the first marker stays in the folder.
  store::write_file_atomically(folder / IMDB_ID_MARKER, imdb_code);
  store::write_file_atomically(folder / MODE_MARKER, mode);
}

std::optional<std::string> read_marker(const std::filesystem::path& folder,
                                       std::string_view marker_name) {
  try {
    const std::filesystem::path marker = folder / marker_name;
    if (!std::filesystem::is_regular_file(marker)) {
      return std::nullopt;
    }
    const std::string content = store::read_whole_file(marker);
    if (!base::is_valid_utf8(content)) {
      return std::nullopt;
    }
    // An empty or blank marker gives an empty string, which differs from nothing.
    return std::string(store::strip_white_space(content));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> read_mode_from_folder(const std::filesystem::path& folder) {
  return read_marker(folder, MODE_MARKER);
}

}  // namespace reelnest::batch
