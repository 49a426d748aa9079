#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

// How the core drives whoever shows the program: the window, the command line or a test. The
// window's implementation is called from the worker that runs a job and hands every call to the
// GUI thread, in the order they were made; the core never waits for the window except for an
// answer (a box or a question blocks the job until the user closes it).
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
  // Moves the bar from its value to `end_value` over `duration` in 20 steps, without keeping
  // the caller: get() answers `end_value` at once.
  virtual void animate_to(double end_value, std::chrono::duration<double> duration) = 0;
};

// A small modal window that follows one download. Destroying the handle closes the window.
class DownloadProgressWindow {
 public:
  virtual ~DownloadProgressWindow() = default;

  // Moves the bar to `percent` (0 to 100) and shows the two texts; a speed text left out keeps
  // the one shown. Throws std::runtime_error once the user has closed or cancelled the window
  // (which also asks the job to stop).
  virtual void show_progress(double percent, std::string_view percentage_text,
                             std::optional<std::string_view> speed_text) = 0;
};

// A failure the run carries on after, as a face may show it alone or gathered with others.
struct FailureNotice {
  std::string title;    // the box's title
  std::string text;     // the heading and the failure's message, as the box says it
  std::string summary;  // one Persian line for a list of failures: "{subject}: {reason}"
  std::string details;  // the technical record (kind, message, where)
};

// The answer to a question that may stand for every question like it in the same operation.
enum class ForAllAnswer { yes, no, yes_for_all, no_for_all };

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // Appends "[HH:MM:SS] message" to the operation log; never fails.
  virtual void log_message(std::string_view message) = 0;

  // Whether the user asked the operation to stop (the stop button, Ctrl+C, closing the window).
  // A stop is honoured at the next safe point, never inside a file write.
  virtual std::stop_token stop_token() const = 0;

  // Modal boxes. A question answers yes (true) or no.
  virtual bool ask_yes_no(std::string_view title, std::string_view text) = 0;
  virtual void show_info(std::string_view title, std::string_view text) = 0;
  virtual void show_warning(std::string_view title, std::string_view text) = 0;
  virtual void show_error(std::string_view title, std::string_view text) = 0;
  // An error box with its details after the text: "{text}\n\nجزئیات خطا:\n{details}". A face
  // that gathers a batch's failures into one report keeps the notice instead.
  virtual void show_failure(const FailureNotice& notice) {
    show_error(notice.title, notice.text + "\n\nجزئیات خطا:\n" + notice.details);
  }
  // A question whose answer may stand for the rest of the operation; a plain question where the
  // face offers no more.
  virtual ForAllAnswer ask_yes_no_for_all(std::string_view title, std::string_view text) {
    return ask_yes_no(title, text) ? ForAllAnswer::yes : ForAllAnswer::no;
  }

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
  // Runs `task` once the current operation has returned.
  virtual void post_to_event_loop(std::function<void()> task) = 0;
};

}  // namespace reelnest::base
