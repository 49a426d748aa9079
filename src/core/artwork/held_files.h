#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/base/context.h"
#include "core/base/log_file.h"
#include "core/base/name_fitting.h"

namespace reelnest::artwork {

// The files a title's work makes ahead of the title's turn, held in memory in the order the work
// made them, each with the place it had among the work's log lines; written at the turn, with
// those lines, in that same order.
class HeldFiles {
 public:
  // `log` is the holding log the work writes its lines to.
  explicit HeldFiles(base::LogFile& log) : log_(log) {}

  // A file of the title folder, its folder made first; not flushed to the disk, as
  // imaging::write_image_file writes it: the title's completion marker flushes them all at once.
  void write(const std::filesystem::path& path, std::string bytes);
  // The trailer shortcut, as imaging::save_trailer_urls writes it at the turn.
  void save_trailer(std::vector<std::string> urls, std::filesystem::path folder, std::string title,
                    base::NameRoom room);
  void make_folder(const std::filesystem::path& folder);
  // The folder shows its foldericon.ico, as imaging::set_folder_icon makes it.
  void set_folder_icon(const std::filesystem::path& folder);

  // The bytes held last for `path`; null when none.
  const std::string* bytes_of(const std::filesystem::path& path) const;

  // Writes the files, each after the log lines that came before it, then the remaining lines,
  // to `ctx`'s log. Answers how many folders could not be given their icon (each logged by
  // imaging::set_folder_icon). Throws at the first file that cannot be written: the rest of the
  // files and lines stay unwritten.
  [[nodiscard]] int commit(const base::Context& ctx);

 private:
  enum class Kind { file, trailer, folder, folder_icon };
  struct Trailer {
    std::vector<std::string> urls;
    std::string title;
    base::NameRoom room;
  };
  struct Held {
    Kind kind;
    std::size_t lines_before;
    std::filesystem::path path;  // the file, or the folder
    std::string bytes;
    std::optional<Trailer> trailer;
  };

  void hold(Held held);

  base::LogFile& log_;
  std::vector<Held> files_;
};

}  // namespace reelnest::artwork
