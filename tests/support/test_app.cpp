/*
 * Gives a test its own application environment and reads back what it logged. The constructor
 * builds in order of need: temporary folder and clock, APPDATA, the paths, the log, the context,
 * then the store made from that context. The log readers go back to the file each time they are
 * called, so they show what has reached the disk by then.
 */
#include "support/test_app.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "core/app/app_data_dir.h"
#include "core/base/app_paths.h"
#include "core/base/utf8_path.h"
#include "core/store/atomic_file.h"
#include "core/store/data_store.h"
#include "support/environment_variable.h"

namespace reelnest::test {

// APPDATA is set before the data directory is asked for, so that the paths lie in the temporary
// folder.
TestApp::TestApp() : clock_(local_time(2026, 3, 14, 15, 9, 26, 535897)) {
  set_environment_variable("APPDATA", base::utf8_of(dir_.path()));
  const auto paths = base::AppPaths::inside(app::get_app_data_dir());
  log_ = std::make_unique<base::LogFile>(paths.log_file, clock_);
  context_ = std::make_unique<base::Context>(base::Context{*log_, clock_, paths});
  reopen_store();
}

// The old store is let go before the new one is built, so the two do not overlap unless someone
// else still shares the old one.
void TestApp::reopen_store() {
  context_->store.reset();
  context_->store = std::make_shared<store::DataStore>(*context_);
}

// The members go after this body in reverse order, so the log is destroyed before its folder is
// removed.
TestApp::~TestApp() {
  unset_environment_variable("APPDATA");
}

std::vector<std::string> TestApp::log_lines() const {
  std::vector<std::string> lines;
  std::istringstream stream(read_text(context_->paths.log_file));
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The message starts after the second " - " and may hold more of them: "a - b - saved - twice"
// gives "saved - twice".
std::vector<std::string> TestApp::log_messages() const {
  std::vector<std::string> messages;
  for (const auto& line : log_lines()) {
    // A record whose message holds a line break continues on lines without the head.
    const auto first = line.find(" - ");
    const auto second = first == std::string::npos ? first : line.find(" - ", first + 3);
    // A line without both separators joins the message before it; as the very first line it stands
    // as its own message.
    if (second == std::string::npos && !messages.empty()) {
      messages.back() += "\n" + line;
    } else {
      messages.push_back(second == std::string::npos ? line : line.substr(second + 3));
    }
  }
  return messages;
}

std::chrono::system_clock::time_point local_time(int year, int month, int day, int hour, int minute,
                                                 int second, int microsecond) {
  // tm counts years from 1900 and months from 0, so March 2026 is 126 and 2. A tm_isdst of -1 lets
  // mktime work out daylight saving.
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm)) +
         std::chrono::microseconds(microsecond);
}

std::string read_text(const std::filesystem::path& path) {
  return store::read_whole_file(path);
}

// Binary mode keeps line breaks as given, without turning \n into \r\n on Windows.
void write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream << text;
}

}  // namespace reelnest::test
