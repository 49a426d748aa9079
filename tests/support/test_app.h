#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/base/context.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"

namespace reelnest::test {

// An application data directory in a temporary folder, with APPDATA pointing at the folder, a
// fake clock standing at 2026-03-14 15:09:26.535897 (UTC in the tests), an open log file and
// the data store.
class TestApp {
 public:
  TestApp();
  ~TestApp();

  const base::Context& context() const { return *context_; }
  // The data store made anew, as at the program's next start.
  void reopen_store();
  // What the core set aside for the user to be told, taken now.
  std::vector<std::string> take_notices() { return context_->notices->take(); }
  // The waits the operations under test see; tests shorten them instead of sleeping.
  base::Waits& waits() { return context_->waits; }
  base::HttpConfig& http() { return context_->http; }
  FakeClock& clock() { return clock_; }
  const std::filesystem::path& app_data_dir() const { return context_->paths.app_data_dir; }
  const std::filesystem::path& root() const { return dir_.path(); }

  // The log file's lines, in order.
  std::vector<std::string> log_lines() const;
  // The messages of the records (what follows the level), in order; the lines of a record
  // whose message holds line breaks stay together.
  std::vector<std::string> log_messages() const;

 private:
  TempDir dir_;
  FakeClock clock_;
  std::unique_ptr<base::LogFile> log_;
  std::unique_ptr<base::Context> context_;
};

// A time point given as local wall-clock fields.
std::chrono::system_clock::time_point local_time(int year, int month, int day, int hour, int minute,
                                                 int second, int microsecond = 0);

std::string read_text(const std::filesystem::path& path);
void write_text(const std::filesystem::path& path, const std::string& text);

}  // namespace reelnest::test
