#pragma once

#include <QFont>

namespace reelnest::gui {

// The window's font family. Where it is not installed, Qt's font fallback stands in and still
// finds glyphs for Persian and emoji.
inline constexpr const char* UI_FONT_FAMILY = "BYekan+";

QFont ui_font(int point_size, bool bold = false);

// The family of the small windows (about, help, download progress) and the advertisement line.
inline constexpr const char* SYSTEM_FONT_FAMILY = "Segoe UI";

QFont system_font(int point_size, bool bold = false);

// The operation log's font: "Consolas" 9, a fixed-pitch font where Consolas is missing.
QFont log_font();

}  // namespace reelnest::gui
