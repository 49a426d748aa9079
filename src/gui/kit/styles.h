#pragma once

#include <QString>

class QWidget;

namespace reelnest::gui {
struct ThemeColours;
}

// The start-up look. A widget opts into a named style ("Card.TFrame", "Modern.TFrame",
// "Modern.TCheckbutton") through the property "namedStyle"; themed widgets carry "themed" = true
// and their colour role ("primary", "secondary", "info", "danger", "success", "warning") in
// "role". Widgets without "themed" are the classic ones, which only a theme's widget walk
// recolours.
namespace reelnest::gui {

inline constexpr const char* NAMED_STYLE_PROPERTY = "namedStyle";
inline constexpr const char* THEMED_PROPERTY = "themed";
inline constexpr const char* ROLE_PROPERTY = "role";

void set_named_style(QWidget& widget, const char* style);
void mark_themed(QWidget& widget, const QString& role);

// The rules of the themed buttons of colour role `role` in `colour`: normal, hovered, pressed,
// disabled.
QString button_rule(const char* role, const char* colour);

// The style sheet of a look in `colours`: window background, named styles, entries, the log,
// the text roles and "minty" roles.
QString base_style_sheet(const ThemeColours& colours);

// The style sheet of the start-up look.
QString start_up_style_sheet();

// Gives `window` the start-up look: its background, the style sheet above and the
// application's palette of that look.
void apply_start_up_styles(QWidget& window);

}  // namespace reelnest::gui
