/*
 * A log that either appends stamped lines to a file or, in its holding form, keeps records in
 * memory until pass_held_to writes them to another log. Both forms drop records below the
 * threshold on entry, and one mutex guards the stream and the held records.
 */
#include "core/base/log_file.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/base/local_time.h"
#include "core/base/utf8_path.h"

namespace reelnest::base {
namespace {

std::string_view level_name(LogLevel level) {
  switch (level) {
    case LogLevel::debug:
      return "DEBUG";
    case LogLevel::info:
      return "INFO";
    case LogLevel::warning:
      return "WARNING";
    case LogLevel::error:
      return "ERROR";
  }
  return "INFO";
}

}  // namespace

// Only the given name is raised to capitals, as the known names already are: "warning" matches,
// "warn" fails on size.
std::optional<LogLevel> parse_log_level(std::string_view name) {
  for (const LogLevel level :
       {LogLevel::debug, LogLevel::info, LogLevel::warning, LogLevel::error}) {
    const std::string_view known = level_name(level);
    if (name.size() == known.size() &&
        std::equal(name.begin(), name.end(), known.begin(), [](char a, char b) {
          return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
        })) {
      return level;
    }
  }
  return std::nullopt;
}

LogFile::LogFile(const std::filesystem::path& path, const Clock& clock, LogLevel threshold)
    : clock_(clock),
      threshold_(threshold),
      stream_(path, std::ios::out | std::ios::app | std::ios::binary) {
  if (!stream_) {
    throw std::runtime_error("cannot open the log file " + utf8_of(path));
  }
}

// Takes over the clock and threshold of `like` but opens no stream; write returns before it would
// need one.
LogFile::LogFile(HoldRecords, const LogFile& like)
    : clock_(like.clock_), threshold_(like.threshold_), holding_(true) {}

void LogFile::pass_held_to(LogFile& log) {
  std::vector<std::pair<LogLevel, std::string>> records;
  {
    const std::lock_guard lock(mutex_);
    records.swap(held_);
  }
  // The records were swapped out under the lock and are written after its release, so the two
  // logs' mutexes are not held together. Anything logged meanwhile waits for the next call.
  for (const auto& [level, message] : records) {
    log.write(level, message);
  }
}

std::size_t LogFile::held_count() {
  const std::lock_guard lock(mutex_);
  return held_.size();
}

// Given an earlier held_count, this passes on the oldest records up to that point and keeps later
// ones, in order.
void LogFile::pass_held_to(LogFile& log, std::size_t count) {
  std::vector<std::pair<LogLevel, std::string>> records;
  {
    const std::lock_guard lock(mutex_);
    // A count above what is held is cut down: asking for 5 of 3 passes 3.
    const auto end = held_.begin() + static_cast<std::ptrdiff_t>(std::min(count, held_.size()));
    records.assign(std::make_move_iterator(held_.begin()), std::make_move_iterator(end));
    held_.erase(held_.begin(), end);
  }
  for (const auto& [level, message] : records) {
    log.write(level, message);
  }
}

void LogFile::write(LogLevel level, std::string_view message) {
  if (level < threshold_) {
    return;
  }
  if (holding_) {
    const std::lock_guard lock(mutex_);
    // No time is kept with the record; a file log stamps it when it is passed on.
    held_.emplace_back(level, message);
    return;
  }
  std::string line = format_log_time(to_local_date_time(clock_.now()));
  line += " - ";
  line += level_name(level);
  line += " - ";
  line += message;
  line += '\n';
  // The line is complete before the lock is taken and goes out in one write, so lines from
  // different threads do not mix.
  const std::lock_guard lock(mutex_);
  stream_.write(line.data(), static_cast<std::streamsize>(line.size()));
  stream_.flush();
}

}  // namespace reelnest::base
