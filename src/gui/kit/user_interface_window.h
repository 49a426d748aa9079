#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace reelnest::gui {

class RoundedProgressBar;

// The window a QtUserInterface drives: boxes and download windows open over it, and it shows the
// operation log, the progress bar, the save location and whether a custom poster is chosen.
class UserInterfaceWindow {
 public:
  virtual QWidget& widget() = 0;
  virtual void log_message(std::string_view message) = 0;
  virtual RoundedProgressBar& progress_bar() = 0;
  virtual void show_save_location(const QString& folder) = 0;
  virtual void show_no_custom_poster() = 0;

 protected:
  ~UserInterfaceWindow() = default;
};

}  // namespace reelnest::gui
