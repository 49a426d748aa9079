#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "core/base/user_interface.h"

namespace reelnest::gui {

class BoxQueue;
class GuiCalls;
class QtUserInterface;

// The progress bar as a job sees it: the values stay here, so get() answers at once, and every
// change is handed to the window's bar.
class JobProgressBar final : public base::ProgressBar {
 public:
  explicit JobProgressBar(std::function<void(std::function<void(base::ProgressBar&)>)> post)
      : post_(std::move(post)) {}

  void configure(std::optional<double> maximum, std::optional<double> value) override;
  void set(double value) override;
  double get() const override { return value_.value_or(0.0); }
  void animate_to(double end_value, std::chrono::duration<double> duration) override;

 private:
  std::function<void(std::function<void(base::ProgressBar&)>)> post_;
  std::optional<double> maximum_;
  std::optional<double> value_;
};

// What the jobs of one window share on the GUI thread: the queue their calls go through, the
// window's own interface that carries them out there, and the queue of boxes.
struct JobChannel {
  GuiCalls* calls = nullptr;  // outlives every job of the channel
  QtUserInterface* window_ui = nullptr;
  BoxQueue* boxes = nullptr;
  // Set when the window shuts its jobs down: a job waiting for an answer then gets no.
  std::shared_ptr<std::atomic<bool>> closing = std::make_shared<std::atomic<bool>>(false);
};

// The user interface of one job, called on its worker thread. Every call is queued to the GUI
// thread in the order it was made; boxes and questions wait there for the user (one box at a
// time) while the worker waits for the answer. The job's stop token is its own.
class JobUserInterface final : public base::UserInterface {
 public:
  JobUserInterface(JobChannel channel, std::stop_source stop);

  // Runs what the job posted to the event loop; the worker calls it once the job returned.
  void run_posted_tasks();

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

 private:
  // Queues `call` to the GUI thread, where it gets the window's interface.
  void post(std::function<void(QtUserInterface&)> call) const;
  // Shows a box on the GUI thread and waits for its answer.
  bool wait_for_box(std::function<bool(QtUserInterface&)> box) const;

  JobChannel channel_;
  std::stop_source stop_;
  JobProgressBar progress_bar_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace reelnest::gui
