#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

// How the core drives whoever shows the program: the window, the command line or a test.
// Every call is made on the GUI thread (the thread that runs the event loop).
namespace reelnest::base {

// The main window's progress bar. A new bar has neither a maximum nor a value.
class ProgressBar {
 public:
  virtual ~ProgressBar() = default;

  // With `maximum`, stores it (0 or less counts as none); then, with `value`, shows it as set().
  virtual void configure(std::optional<double> maximum, std::optional<double> value) = 0;
  // Records and draws the value: value / maximum as a fraction when a maximum is stored,
  // otherwise the value itself as a percentage.
  virtual void set(double value) = 0;
  // The current value, 0 while none is stored.
  virtual double get() const = 0;
};

// A small modal window that follows one download. Destroying the handle closes the window.
class DownloadProgressWindow {
 public:
  virtual ~DownloadProgressWindow() = default;

  // Moves the bar to `percent` (0 to 100) and shows the two texts; a speed text left out keeps
  // the one shown. Throws std::runtime_error once the user has closed the window.
  virtual void show_progress(double percent, std::string_view percentage_text,
                             std::optional<std::string_view> speed_text) = 0;
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // Appends "[HH:MM:SS] message" to the operation log; never fails. Every third line of the
  // program run also processes the pending idle tasks.
  virtual void log_message(std::string_view message) = 0;

  // Repaints and lays out pending widgets without handling user input.
  virtual void process_idle_tasks() = 0;
  // Handles every pending event, user input included.
  virtual void process_all_events() = 0;

  // Modal boxes. A question answers yes (true) or no.
  virtual bool ask_yes_no(std::string_view title, std::string_view text) = 0;
  virtual void show_info(std::string_view title, std::string_view text) = 0;
  virtual void show_warning(std::string_view title, std::string_view text) = 0;
  virtual void show_error(std::string_view title, std::string_view text) = 0;

  virtual ProgressBar& progress_bar() = 0;

  virtual std::unique_ptr<DownloadProgressWindow> open_download_progress_window(
      std::string_view title, std::string_view heading) = 0;

  // The main window's save-path line becomes "مسیر ذخیره: {path}".
  virtual void show_save_location(const std::filesystem::path& folder) = 0;
  // The custom-poster card shows again that no poster is chosen.
  virtual void show_no_custom_poster() = 0;

  virtual void set_window_title(std::string_view title) = 0;
  // Opens a web page in the default browser.
  virtual void open_url(std::string_view url) = 0;
  // Runs `task` from the event loop once the current operation has returned.
  virtual void post_to_event_loop(std::function<void()> task) = 0;
};

}  // namespace reelnest::base
