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
enum class View { startup, light, dark, history, share, telegram, telegram_settings, about, help };

std::optional<View> view_named(std::string_view name);

// Puts the started program into `view`, filling in the content the view needs, and returns the
// window to capture (null when the window did not open).
QWidget* open_view(View view, StartedProgram& program, DialogProvider& dialogs);

}  // namespace reelnest::gui::screenshots
