/*
 * Holds named colours as "#rrggbb" strings, a form that both Qt style sheets and `QColor` accept.
 * Each name stands for a role, and several roles share a value without being linked.
 */
#pragma once

// Colours of the start-up look: the window's own, and the "minty" palette of the themed widgets.
namespace reelnest::gui::colours {

inline constexpr const char* WINDOW_BACKGROUND = "#f3f6fa";
inline constexpr const char* HEADING = "#2c3e50";
inline constexpr const char* MUTED = "#7f8c8d";
inline constexpr const char* CAPTION = "#34495e";
inline constexpr const char* HINT = "#95a5a6";
inline constexpr const char* RULE = "#bdc3c7";
inline constexpr const char* CHOSEN = "#27ae60";
inline constexpr const char* ENTRY_BORDER = "#dee2e6";

inline constexpr const char* TEXT_BACKGROUND = "#f8f9fa";
// Equal to `HEADING` but independent: changing one leaves the other as it is.
inline constexpr const char* TEXT_FOREGROUND = "#2c3e50";
inline constexpr const char* TEXT_SELECTION = "#3498db";
inline constexpr const char* TEXT_SELECTED = "#ffffff";

inline constexpr const char* PROGRESS_TROUGH = "#ecf0f1";
// The same blue as `TEXT_SELECTION`; to keep the two alike, change both.
inline constexpr const char* PROGRESS_FILL = "#3498db";

// "minty"
inline constexpr const char* PRIMARY = "#78c2ad";
inline constexpr const char* SECONDARY = "#f3969a";
inline constexpr const char* SUCCESS = "#56cc9d";
inline constexpr const char* INFO = "#6cc3d5";
inline constexpr const char* WARNING = "#ffce67";
inline constexpr const char* DANGER = "#ff7851";
// Same value as `TEXT_BACKGROUND`, again set separately.
inline constexpr const char* LIGHT = "#f8f9fa";
inline constexpr const char* DARK = "#343a40";

}  // namespace reelnest::gui::colours
