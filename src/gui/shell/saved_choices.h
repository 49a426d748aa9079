#pragma once

#include <string_view>

#include "core/base/context.h"
#include "core/store/json_text.h"

// The user's choices in the main window, kept from one start to the next in user_settings.json
// as the member "window_choices":
//   {"save_path": "...", "trailer": true, "make_icon": true, "dubsub_mode": "sub",
//    "theme": "light" | "dark",
//    "geometry": {"x": 0, "y": 0, "width": 800, "height": 1000, "maximized": false}}
// A member missing or of another type leaves the window's own start-up choice.
namespace reelnest::gui {

class MainWindow;

inline constexpr std::string_view WINDOW_CHOICES_KEY = "window_choices";
inline constexpr std::string_view LIGHT_THEME = "light";
inline constexpr std::string_view DARK_THEME = "dark";

// Puts the stored choices into `window` before it is shown: the save location, the switches,
// dubbed or subtitled, the theme, and the geometry fitted to the screen it opens on.
void restore_saved_choices(MainWindow& window, const base::Context& context);

// Stores the window's choices and geometry each time it is closed.
void keep_choices_on_close(MainWindow& window, const base::Context& context);

// Stores the theme chosen in the menu.
void remember_theme(const base::Context& context, std::string_view theme);

// The window's present choices, in the member's form.
store::Json choices_of(MainWindow& window);

}  // namespace reelnest::gui
