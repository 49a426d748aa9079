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

// The files a title's poster work makes ahead of the title's turn, held in memory in the order
// the work made them, each with the place it had among the work's log lines; written at the
// turn, with those lines, in that same order.
class HeldFiles {
 public:
  // `log` is the holding log the work writes its lines to.
  explicit HeldFiles(base::LogFile& log) : log_(log) {}

  void write(const std::filesystem::path& path, std::string bytes);
  // The trailer shortcut, as imaging::save_trailer_urls writes it at the turn.
  void save_trailer(std::vector<std::string> urls, std::filesystem::path folder, std::string title,
                    base::NameRoom room);

  // The bytes held last for `path`; null when none.
  const std::string* bytes_of(const std::filesystem::path& path) const;

  // Writes the files, each after the log lines that came before it, then the remaining lines,
  // to `ctx`'s log. Throws at the first file that cannot be written: the rest of the files and
  // lines stay unwritten.
  void commit(const base::Context& ctx);

 private:
  struct Trailer {
    std::vector<std::string> urls;
    std::string title;
    base::NameRoom room;
  };
  struct Held {
    std::size_t lines_before;
    std::filesystem::path path;  // the file, or the trailer's folder
    std::string bytes;
    std::optional<Trailer> trailer;
  };

  base::LogFile& log_;
  std::vector<Held> files_;
};

}  // namespace reelnest::artwork
