#pragma once

#include "core/base/user_interface.h"

namespace reelnest::gui {

class MainWindow;
class DialogProvider;

// The window's side of the core's user interface: the operation log, the progress bar and the
// labels of the main window, boxes through the dialog provider.
class QtUserInterface final : public base::UserInterface {
 public:
  QtUserInterface(MainWindow& window, DialogProvider& dialogs);

  void log_message(std::string_view message) override;
  void process_idle_tasks() override;
  void process_all_events() override;
  bool ask_yes_no(std::string_view title, std::string_view text) override;
  void show_info(std::string_view title, std::string_view text) override;
  void show_warning(std::string_view title, std::string_view text) override;
  void show_error(std::string_view title, std::string_view text) override;
  base::ProgressBar& progress_bar() override;
  std::unique_ptr<base::DownloadProgressWindow> open_download_progress_window(
      std::string_view title, std::string_view heading) override;
  void show_save_location(const std::filesystem::path& folder) override;
  void show_no_custom_poster() override;
  void set_window_title(std::string_view title) override;
  void open_url(std::string_view url) override;
  void post_to_event_loop(std::function<void()> task) override;

 private:
  MainWindow& window_;
  DialogProvider& dialogs_;
};

// Repaints and lays out what is pending; user input waits.
void process_pending_idle_tasks();

}  // namespace reelnest::gui
