#include "core/batch/title_markers.h"

#include <span>
#include <system_error>

#include "core/base/utf8_path.h"
#include "core/base/utf8_text.h"
#include "core/platform/platform.h"
#include "core/store/atomic_file.h"
#include "core/store/plain_text.h"
#include "core/store/small_file.h"

namespace reelnest::batch {

void write_title_markers(const std::filesystem::path& folder, std::string_view imdb_code,
                         std::string_view mode) {
  platform::write_file_durably(folder / IMDB_ID_MARKER, imdb_code);
  platform::write_file_durably(folder / MODE_MARKER, mode);
}

std::optional<std::string> read_marker(const std::filesystem::path& folder,
                                       std::string_view marker_name, base::LogFile* log) {
  try {
    const std::filesystem::path marker = folder / marker_name;
    if (!std::filesystem::is_regular_file(marker)) {
      return std::nullopt;
    }
    const std::optional<std::string> content = store::read_small_file(marker, MAX_MARKER_BYTES);
    if (!content) {
      if (log != nullptr) {
        log->warning("فایل نشانه " + base::utf8_of(marker) + " بزرگ‌تر از " +
                     std::to_string(MAX_MARKER_BYTES) + " بایت است و خوانده نشد.");
      }
      return std::nullopt;
    }
    if (!base::is_valid_utf8(*content)) {
      return std::nullopt;
    }
    return std::string(store::strip_white_space(*content));
  } catch (const std::exception&) {
    // A marker that cannot be read is passed over like a missing one (the header says so).
    return std::nullopt;
  }
}

void write_completion_marker(const std::filesystem::path& folder,
                             const std::vector<std::string>& failed_steps,
                             platform::FileSystemSteps& steps) {
  std::string content;
  for (const std::string& step : failed_steps) {
    content += step + "\n";
  }
  const platform::StagedFile seal{store::temporary_sibling(folder / COMPLETION_MARKER),
                                  folder / COMPLETION_MARKER};
  const std::filesystem::path destination = folder.parent_path();
  // The markers were flushed when the folder was made.
  const std::string flushed[] = {std::string(IMDB_ID_MARKER), std::string(MODE_MARKER)};
  try {
    platform::write_file_durably(seal.temporary, content);
    platform::seal_folder_tree(folder, seal, std::span(&destination, 1), flushed, steps);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(seal.temporary, ignored);
    throw;
  }
}

std::optional<std::vector<std::string>> read_completion_marker(const std::filesystem::path& folder,
                                                               base::LogFile* log) {
  const std::optional<std::string> content = read_marker(folder, COMPLETION_MARKER, log);
  if (!content) {
    return std::nullopt;
  }
  std::vector<std::string> steps;
  std::size_t start = 0;
  while (start < content->size()) {
    std::size_t end = content->find('\n', start);
    if (end == std::string::npos) {
      end = content->size();
    }
    const std::string_view step =
        store::strip_white_space(std::string_view(*content).substr(start, end - start));
    if (!step.empty()) {
      steps.emplace_back(step);
    }
    start = end + 1;
  }
  return steps;
}

std::optional<std::string> read_mode_from_folder(const std::filesystem::path& folder,
                                                 base::LogFile* log) {
  return read_marker(folder, MODE_MARKER, log);
}

}  // namespace reelnest::batch
