#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QWidget;

namespace reelnest::gui {

// The looks the window can have: the one it starts with, and the two of the menu "تم".
enum class Theme { start_up, light, dark };

// What a text is for; every look gives each role a colour that reads on its background (body
// text 4.5 : 1 and more, headings 3 : 1 and more).
enum class TextRole {
  body,
  heading,
  caption,
  muted,
  hint,
  link,
  chosen,
  success,
  error,
  warning,
  advertisement,
};

// The colours of one look.
struct ThemeColours {
  const char* window;             // window and dialog background
  const char* card;               // the cards' background
  const char* switch_background;  // the check boxes' box
  const char* body;
  const char* heading;
  const char* caption;
  const char* muted;
  const char* hint;
  const char* link;
  const char* chosen;
  const char* success;
  const char* error;
  const char* warning;
  const char* advertisement;
  const char* disabled;  // the text of a disabled control
  const char* entry_background;
  const char* entry_text;
  const char* entry_border;
  const char* selection;
  const char* selected_text;
  const char* button;  // a plain button's face and text
  const char* button_text;
  const char* progress_trough;  // the progress bar's trough; its fill keeps its blue
};

const ThemeColours& colours_of(Theme theme);
const char* colour_of(const ThemeColours& colours, TextRole role);

// The property a label (or check box) carries its role in, as `text_role_name` spells it.
inline constexpr const char* TEXT_ROLE_PROPERTY = "textRole";
QString text_role_name(TextRole role);

// Gives `widget` the role's colour of whatever look its window has, now and after a switch.
void set_text_role(QWidget& widget, TextRole role);

// The look a window is in: set on the main window by each theme, read by the windows opened
// from it (through their parents). A widget without such an ancestor has the start-up look.
void remember_theme(QWidget& window, Theme theme);
Theme theme_of(const QWidget& widget);

// The contrast of two colours, 1 to 21, as WCAG defines it from their relative luminance.
double contrast_ratio(const QColor& one, const QColor& other);

// The style rules every look shares, in its colours: window and dialog backgrounds, labels
// without a box of their own, the text roles, entries, lists, and disabled controls drawn
// disabled.
QString common_style_rules(const ThemeColours& colours);

// The application palette of the look, for what no rule reaches: message boxes, file pickers,
// menus and the standard context menus.
QPalette application_palette(const ThemeColours& colours);

}  // namespace reelnest::gui
