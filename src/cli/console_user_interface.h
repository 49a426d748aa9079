#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <vector>

#include "core/base/clock.h"
#include "core/base/user_interface.h"

namespace reelnest::cli {

// A progress bar drawn as a line "پیشرفت: {value}/{maximum}" each time it reaches a new whole
// value, so a run prints one line per poster result instead of every animation step.
class ConsoleProgressBar final : public base::ProgressBar {
 public:
  explicit ConsoleProgressBar(std::ostream& out) : out_(out) {}

  void configure(std::optional<double> maximum, std::optional<double> value) override;
  void set(double value) override;
  double get() const override { return value_; }

 private:
  std::ostream& out_;
  std::optional<double> maximum_;
  double value_ = 0;
  std::optional<long long> printed_;
};

// The user interface of the command line: operation-log lines on standard output, message boxes
// as lines on standard error, questions answered by a fixed answer or asked on the terminal.
class ConsoleUserInterface final : public base::UserInterface {
 public:
  // `answer`: the answer to every question; without it they are read from `in` (end of input
  // answers no).
  ConsoleUserInterface(const base::Clock& clock, std::istream& in, std::ostream& out,
                       std::ostream& err, std::optional<bool> answer);

  // Runs what was posted to the event loop; the command line calls it once the run returned.
  void run_posted_tasks();

  void log_message(std::string_view message) override;
  void process_idle_tasks() override;
  void process_all_events() override;
  bool ask_yes_no(std::string_view title, std::string_view text) override;
  void show_info(std::string_view title, std::string_view text) override;
  void show_warning(std::string_view title, std::string_view text) override;
  void show_error(std::string_view title, std::string_view text) override;
  base::ProgressBar& progress_bar() override { return progress_bar_; }
  std::unique_ptr<base::DownloadProgressWindow> open_download_progress_window(
      std::string_view title, std::string_view heading) override;
  void show_save_location(const std::filesystem::path& folder) override;
  void show_no_custom_poster() override {}
  void set_window_title(std::string_view) override {}
  void open_url(std::string_view url) override;
  void post_to_event_loop(std::function<void()> task) override;

 private:
  void show_box(std::string_view kind, std::string_view title, std::string_view text);

  const base::Clock& clock_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  std::optional<bool> answer_;
  ConsoleProgressBar progress_bar_;
  std::vector<std::function<void()>> posted_;
};

// A typed answer: yes for "y", "yes", "بله" or "آره" in any letter case, else no.
bool is_yes_answer(std::string_view line);

}  // namespace reelnest::cli
