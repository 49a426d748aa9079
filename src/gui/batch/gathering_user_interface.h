#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/base/user_interface.h"

namespace reelnest::gui {

// A box a batch raised, kept for the report at its end.
struct GatheredNotice {
  std::string title;  // the box's title and text as raised
  std::string text;
  std::string summary;  // one line: "{title}: {first line of the text}", or the failure's summary
  std::string details;  // the whole text, or the failure's details
};

// The user interface of a batch in the window: boxes never wait for the user. Each one is
// logged at once (unless the run logged it itself, as it does its failures) and kept for the
// report at the end; questions still wait for their answer. Everything else goes to the job's
// own interface.
class GatheringUserInterface final : public base::UserInterface {
 public:
  explicit GatheringUserInterface(base::UserInterface& job) : job_(job) {}

  // What was gathered, in the order it was raised.
  std::vector<GatheredNotice> notices() const;
  // Shows what was gathered as the boxes they were, one after the other: for a run refused at
  // its start, whose box answers the press of the button.
  void show_gathered_boxes();

  void log_message(std::string_view message) override { job_.log_message(message); }
  std::stop_token stop_token() const override { return job_.stop_token(); }
  bool ask_yes_no(std::string_view title, std::string_view text) override {
    return job_.ask_yes_no(title, text);
  }
  base::ForAllAnswer ask_yes_no_for_all(std::string_view title, std::string_view text) override {
    return job_.ask_yes_no_for_all(title, text);
  }
  void show_info(std::string_view title, std::string_view text) override;
  void show_warning(std::string_view title, std::string_view text) override;
  void show_error(std::string_view title, std::string_view text) override;
  void show_failure(const base::FailureNotice& notice) override;
  base::ProgressBar& progress_bar() override { return job_.progress_bar(); }
  std::unique_ptr<base::DownloadProgressWindow> open_download_progress_window(
      std::string_view title, std::string_view heading) override {
    return job_.open_download_progress_window(title, heading);
  }
  void show_save_location(const std::filesystem::path& folder) override {
    job_.show_save_location(folder);
  }
  void show_no_custom_poster() override { job_.show_no_custom_poster(); }
  void set_window_title(std::string_view title) override { job_.set_window_title(title); }
  void open_url(std::string_view url) override { job_.open_url(url); }
  void post_to_event_loop(std::function<void()> task) override {
    job_.post_to_event_loop(std::move(task));
  }

 private:
  void gather(std::string_view title, std::string_view text);

  base::UserInterface& job_;
  mutable std::mutex mutex_;  // a run may raise a box from a worker of its own
  std::vector<GatheredNotice> notices_;
};

}  // namespace reelnest::gui
