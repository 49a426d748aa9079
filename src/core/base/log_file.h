#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/clock.h"

namespace reelnest::base {

enum class LogLevel { debug, info, warning, error };

// "DEBUG", "INFO", "WARNING" or "ERROR" (as written in the log, any letter case); nothing for
// any other text.
std::optional<LogLevel> parse_log_level(std::string_view name);

// The program's log file "cinefold.log". One line per record:
//   2026-12-20 20:44:25,123 - INFO - message
// Appended to and never rotated; records below the threshold (INFO unless the program is told
// otherwise) are discarded. Records from several threads are written whole, one at a time.
class LogFile {
 public:
  // Opens `path` for appending. Throws std::runtime_error when it cannot be opened.
  LogFile(const std::filesystem::path& path, const Clock& clock,
          LogLevel threshold = LogLevel::info);

  // A log for work done ahead of its turn: it holds its records (with the threshold of `like`)
  // until pass_held_to writes them, in order, to the real log at the work's turn.
  struct HoldRecords {};
  LogFile(HoldRecords, const LogFile& like);
  void pass_held_to(LogFile& log);
  // How many records are held now; writes the oldest `count` of them (at most all).
  std::size_t held_count();
  void pass_held_to(LogFile& log, std::size_t count);

  void write(LogLevel level, std::string_view message);
  void debug(std::string_view message) { write(LogLevel::debug, message); }
  void info(std::string_view message) { write(LogLevel::info, message); }
  void warning(std::string_view message) { write(LogLevel::warning, message); }
  void error(std::string_view message) { write(LogLevel::error, message); }

 private:
  const Clock& clock_;
  const LogLevel threshold_;
  std::mutex mutex_;
  std::ofstream stream_;
  const bool holding_ = false;
  std::vector<std::pair<LogLevel, std::string>> held_;
};

}  // namespace reelnest::base
