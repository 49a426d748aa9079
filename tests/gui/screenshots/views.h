#pragma once

#include <optional>
#include <string_view>

class QWidget;

namespace reelnest::gui {
class DialogProvider;
class StartedProgram;
}  // namespace reelnest::gui

namespace reelnest::gui::screenshots {

// What a screenshot shows: the main window in one of its looks, or one child window over it.
enum class View {
  startup,
  light,
  dark,
  history,
  share,
  telegram,
  telegram_settings,
  about,
  help,
  building,
  file_menu,  // the window with menu "فایل" open: under a real X server only
};

std::optional<View> view_named(std::string_view name);

// Puts the started program into `view`, filling in the content the view needs, and returns the
// window to capture (null when the window did not open). "building" runs a real build of three
// titles against a slow fake TMDB and returns once the bar moves for the first time.
QWidget* open_view(View view, StartedProgram& program, DialogProvider& dialogs);

}  // namespace reelnest::gui::screenshots
