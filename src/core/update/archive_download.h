#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "core/net/http_client.h"
#include "core/update/update_services.h"

namespace reelnest::update {

// One archive download in progress, as its answer arrives: the file, the progress window and
// the running count. It holds at most the install target's max_archive_bytes.
class ArchiveDownload {
 public:
  ArchiveDownload(const UpdateServices& services, const std::filesystem::path& filename);

  // The answer's head: a length announced beyond the cap is refused before the window or the
  // file is made. Otherwise opens the window and creates (or truncates) the file. Throws
  // std::runtime_error for the cap, std::system_error when the file cannot be created.
  void begin(const net::Response& head);
  // Appends a chunk and, with a known length, moves the window. Throws std::runtime_error when
  // the archive would grow beyond the cap (nothing of the chunk is written), std::system_error
  // when the file cannot be written, and what the window throws (closed by the user).
  void take(std::string_view chunk);
  // Closes the file and the window. Throws std::system_error when the file cannot be closed.
  void finish();

  void close_window();
  // Removes the file begin made; a failed removal is logged (WARNING). Never throws.
  void remove_partial_file();

  std::uint64_t received() const { return count_; }

 private:
  [[noreturn]] void throw_too_large() const;
  void show_progress();

  const UpdateServices& services_;
  std::filesystem::path filename_;
  std::uint64_t max_bytes_;
  bool created_ = false;
  std::unique_ptr<base::DownloadProgressWindow> window_;
  std::ofstream file_;
  std::uint64_t length_ = 0;
  std::uint64_t count_ = 0;
  std::chrono::system_clock::time_point started_;
};

}  // namespace reelnest::update
