#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/base/user_interface.h"

namespace reelnest::test {

// A progress bar that remembers every value it was asked to show.
class FakeProgressBar final : public base::ProgressBar {
 public:
  void configure(std::optional<double> maximum, std::optional<double> value) override;
  void set(double value) override;
  double get() const override { return value_.value_or(0.0); }
  // Shows the 20 values of the animation at once.
  void animate_to(double end_value, std::chrono::duration<double> duration) override;

  std::optional<double> maximum() const { return maximum_; }
  // Every value shown, in order (configure's value included).
  const std::vector<double>& shown() const { return shown_; }

 private:
  std::optional<double> maximum_;
  std::optional<double> value_;
  std::vector<double> shown_;
};

// What the core asked of the user interface, one entry per call, in order.
struct UiCall {
  std::string kind;  // "log", "ask", "info", "warning", "error",
                     // "download_window", "download_progress", "download_closed",
                     // "save_location", "no_custom_poster", "title", "open_url", "post"
  std::string title;
  std::string text;
  friend bool operator==(const UiCall&, const UiCall&) = default;
};

// A scripted user interface for core tests: records every call and answers questions from a
// queue. A question without a queued answer fails the test and answers no.
class FakeUserInterface final : public base::UserInterface {
 public:
  void answer_next(bool yes) { answers_.push_back(yes); }
  // The next question that may be answered for all gets `answer` (recorded as "ask"); without
  // one queued it takes a plain answer from answer_next.
  void answer_next_for_all(base::ForAllAnswer answer) { for_all_answers_.push_back(answer); }
  // Runs `action` when the next question is asked, before it is answered: a change to the world
  // while the user thinks.
  void while_asked(std::function<void()> action) { while_asked_ = std::move(action); }
  // The next download window opened reports itself closed after `updates` progress updates.
  void close_download_window_after(int updates) { close_after_ = updates; }
  // Asks the operation to stop as soon as an operation-log line containing `text` is logged
  // (after recording it), or at once with an empty text.
  void stop_when_logged(std::string text);
  // Runs `action` once, when the next operation-log line containing `text` is logged (after
  // recording it): a change to the world between two steps of the operation.
  void when_logged(std::string text, std::function<void()> action);
  void request_stop() { stop_.request_stop(); }
  // A new operation that has not been asked to stop, as the next press of the build button.
  void clear_stop() {
    stop_ = std::stop_source();
    stop_text_.reset();
  }

  const std::vector<UiCall>& calls() const { return calls_; }
  // The texts of the operation-log lines, in order.
  std::vector<std::string> log_lines() const;
  // The calls of one kind, in order.
  std::vector<UiCall> calls_of(const std::string& kind) const;
  // Runs the tasks posted to the event loop, as the loop would once the operation returns.
  void run_posted_tasks();

  FakeProgressBar& fake_progress_bar() { return progress_bar_; }

  void log_message(std::string_view message) override;
  std::stop_token stop_token() const override { return stop_.get_token(); }
  bool ask_yes_no(std::string_view title, std::string_view text) override;
  void show_info(std::string_view title, std::string_view text) override;
  void show_warning(std::string_view title, std::string_view text) override;
  void show_error(std::string_view title, std::string_view text) override;
  base::ForAllAnswer ask_yes_no_for_all(std::string_view title, std::string_view text) override;
  base::ProgressBar& progress_bar() override { return progress_bar_; }
  std::unique_ptr<base::DownloadProgressWindow> open_download_progress_window(
      std::string_view title, std::string_view heading) override;
  void show_save_location(const std::filesystem::path& folder) override;
  void show_no_custom_poster() override;
  void set_window_title(std::string_view title) override;
  void open_url(std::string_view url) override;
  void post_to_event_loop(std::function<void()> task) override;

  // Used by the download windows this interface opens.
  void record(UiCall call) { calls_.push_back(std::move(call)); }

 private:
  std::vector<UiCall> calls_;
  std::deque<bool> answers_;
  std::deque<base::ForAllAnswer> for_all_answers_;
  std::function<void()> while_asked_;
  std::optional<int> close_after_;
  std::vector<std::function<void()>> posted_;
  FakeProgressBar progress_bar_;
  std::optional<std::string> stop_text_;
  std::string when_logged_text_;
  std::function<void()> when_logged_;
  std::stop_source stop_;
};

}  // namespace reelnest::test
