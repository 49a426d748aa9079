#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace reelnest::gui {

// The window's font family. Where it is not installed, Qt's font fallback stands in and still
// finds glyphs for Persian and emoji.
inline constexpr const char* UI_FONT_FAMILY = "BYekan+";

// `family` followed by the fallback every text of the program shares: the system's own family
// of that kind (general or fixed-pitch) for letters, digits, '#' and '*', then the colour emoji
// fonts, so that emoji are drawn in colour and not by a black-and-white symbol font.
QStringList families_with_fallback(const QString& family, bool fixed_pitch = false);

// The same list as a style sheet's font-family value.
QString style_sheet_families(const QString& family);

// A font of `family` with the shared fallback.
QFont font_with_fallback(const QString& family, int point_size, bool bold = false);

QFont ui_font(int point_size, bool bold = false);

// The family of the small windows (about, help, download progress) and the advertisement line.
inline constexpr const char* SYSTEM_FONT_FAMILY = "Segoe UI";

QFont system_font(int point_size, bool bold = false);

// The operation log's font: "Consolas" 9, a fixed-pitch font where Consolas is missing.
QFont log_font();

// The application's default font (for Qt's own dialogs and boxes): the system font with the
// shared fallback.
QFont application_font();

}  // namespace reelnest::gui
