#pragma once

#include "core/base/user_interface.h"

namespace reelnest::gui {

class DialogProvider;
class QtDownloadProgressWindow;
class UserInterfaceWindow;

// The window's side of the core's user interface: the operation log, the progress bar and the
// labels of the window, boxes through the dialog provider. Called on the GUI thread only:
// jobs on workers reach it through their JobUserInterface.
class QtUserInterface final : public base::UserInterface {
 public:
  QtUserInterface(UserInterfaceWindow& window, DialogProvider& dialogs);

  void log_message(std::string_view message) override;
  // What runs on the GUI thread is short and is never asked to stop.
  std::stop_token stop_token() const override { return {}; }
  bool ask_yes_no(std::string_view title, std::string_view text) override;
  void show_info(std::string_view title, std::string_view text) override;
  void show_warning(std::string_view title, std::string_view text) override;
  void show_error(std::string_view title, std::string_view text) override;
  base::ForAllAnswer ask_yes_no_for_all(std::string_view title, std::string_view text) override;
  base::ProgressBar& progress_bar() override;
  std::unique_ptr<base::DownloadProgressWindow> open_download_progress_window(
      std::string_view title, std::string_view heading) override;
  void show_save_location(const std::filesystem::path& folder) override;
  void show_no_custom_poster() override;
  void set_window_title(std::string_view title) override;
  void open_url(std::string_view url) override;
  void post_to_event_loop(std::function<void()> task) override;

  // The same window, with a cancel button; closing or cancelling it calls `on_cancel`.
  std::unique_ptr<QtDownloadProgressWindow> open_download_progress_window(
      std::string_view title, std::string_view heading, std::function<void()> on_cancel);

 private:
  UserInterfaceWindow& window_;
  DialogProvider& dialogs_;
};

}  // namespace reelnest::gui
