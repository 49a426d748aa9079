/*
 * Holds the colour tables of the looks and turns them into what Qt draws with: style sheet rules,
 * an application palette and the colour of a text role. A widget's role and a window's look are
 * stored as dynamic properties on the widgets themselves. The role that set_text_role stores has
 * to equal the one in the selectors of common_style_rules, so both take their spelling from
 * text_role_name. A window opened later finds its look by climbing its parents to the one that
 * remember_theme marked. contrast_ratio stands apart and measures how well two colours read on
 * each other.
 */
#include "gui/kit/theme_colours.h"

#include <QStringList>
#include <QStyle>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace reelnest::gui {
namespace {

// The property the main window carries its look in.
constexpr const char* THEME_PROPERTY = "reelnestTheme";

// The start-up look's text colours, darkened where the original ones read below 4.5 : 1 on
// #f3f6fa (#7f8c8d, #95a5a6, #3498db, #27ae60, #b8860b, #d35400).
constexpr ThemeColours START_UP{
    .window = "#f3f6fa",
    .card = "#f3f6fa",
    .switch_background = "#ffffff",
    .body = "#2c3e50",
    .heading = "#2c3e50",
    .caption = "#34495e",
    .muted = "#5d6d6e",
    .hint = "#62706f",
    .link = "#1c6ea4",
    .chosen = "#1e7b45",
    .success = "#1e7b45",
    .error = "#c0392b",
    .warning = "#a04000",
    .advertisement = "#8a6508",
    .disabled = "#a0a8b0",
    .entry_background = "#f8f9fa",
    .entry_text = "#2c3e50",
    .entry_border = "#dee2e6",
    .selection = "#2471a3",
    .selected_text = "#ffffff",
    .button = "#f3f6fa",
    .button_text = "#2c3e50",
    .progress_trough = "#ecf0f1",
};

// The light theme: the start-up colours with white cards, the advertisement and the selection
// in the accent violet.
constexpr ThemeColours light_of(ThemeColours colours) {
  // The parameter is a copy, so START_UP itself stays as it is; what is not set here, such as the
  // window's #f3f6fa, carries over into LIGHT.
  colours.card = "#ffffff";
  colours.advertisement = "#6c47d9";
  colours.selection = "#6c47d9";
  return colours;
}

constexpr ThemeColours LIGHT = light_of(START_UP);

// "darkly": light text on #222222.
constexpr ThemeColours DARK{
    .window = "#222222",
    .card = "#222222",
    .switch_background = "#222222",
    .body = "#ffffff",
    .heading = "#ffffff",
    .caption = "#e0e0e0",
    .muted = "#adb5bd",
    .hint = "#9aa5b1",
    .link = "#6cb6ff",
    .chosen = "#3ddc84",
    .success = "#00bc8c",
    .error = "#ff6b5b",
    .warning = "#f39c12",
    .advertisement = "#f0c050",
    .disabled = "#6c757d",
    .entry_background = "#2f2f2f",
    .entry_text = "#ffffff",
    .entry_border = "#444444",
    .selection = "#375a7f",
    .selected_text = "#ffffff",
    .button = "#444444",
    .button_text = "#ffffff",
    .progress_trough = "#3a3f44",
};

// The roles that get a rule of their own in role_rules. A role missing here would leave its labels
// in the plain QLabel colour, the body one.
constexpr TextRole ALL_ROLES[] = {
    TextRole::body,  TextRole::heading, TextRole::caption,       TextRole::muted,
    TextRole::hint,  TextRole::link,    TextRole::chosen,        TextRole::success,
    TextRole::error, TextRole::warning, TextRole::advertisement,
};

QString c(const char* colour) {
  return QString::fromLatin1(colour);
}

// Builds one rule per role, joined by line breaks; in the start-up look the hint role gives
// QLabel[textRole="hint"] { color: #62706f; }.
QString role_rules(const ThemeColours& colours) {
  QStringList rules;
  for (const TextRole role : ALL_ROLES) {
    rules << QStringLiteral("QLabel[%1=\"%2\"] { color: %3; }")
                 .arg(QLatin1String(TEXT_ROLE_PROPERTY), text_role_name(role),
                      c(colour_of(colours, role)));
  }
  return rules.join(QLatin1Char('\n'));
}

// WCAG's relative luminance of an sRGB colour.
double relative_luminance(const QColor& colour) {
  // Undoes the sRGB transfer curve for a channel between 0 and 1: a straight line near black, a
  // power above that. The three weights below add up to 1, so white gives 1 and black 0.
  const auto linear = [](double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

}  // namespace

// The lighter colour goes on top, so the order of the arguments does not matter. White and black
// give 1.05 / 0.05 = 21, two equal colours 1; the added 0.05 also keeps the divisor above zero for
// black.
double contrast_ratio(const QColor& one, const QColor& other) {
  const double a = relative_luminance(one);
  const double b = relative_luminance(other);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

const ThemeColours& colours_of(Theme theme) {
  switch (theme) {
    case Theme::light:
      return LIGHT;
    case Theme::dark:
      return DARK;
    case Theme::start_up:
      break;
  }
  // Reached by start_up and by a number that names no look, since theme_of casts the stored value
  // without a check.
  return START_UP;
}

const char* colour_of(const ThemeColours& colours, TextRole role) {
  switch (role) {
    case TextRole::heading:
      return colours.heading;
    case TextRole::caption:
      return colours.caption;
    case TextRole::muted:
      return colours.muted;
    case TextRole::hint:
      return colours.hint;
    case TextRole::link:
      return colours.link;
    case TextRole::chosen:
      return colours.chosen;
    case TextRole::success:
      return colours.success;
    case TextRole::error:
      return colours.error;
    case TextRole::warning:
      return colours.warning;
    case TextRole::advertisement:
      return colours.advertisement;
    case TextRole::body:
      break;
  }
  return colours.body;
}

QString text_role_name(TextRole role) {
  // Indexed by the enumerator's number, so the order must follow TextRole exactly: hint is 4 and
  // finds "hint". A role added or moved there needs the same change here, as nothing checks the
  // index.
  static const char* const NAMES[] = {"body",  "heading", "caption",      "muted",
                                      "hint",  "link",    "chosen",       "success",
                                      "error", "warning", "advertisement"};
  return QString::fromLatin1(NAMES[static_cast<int>(role)]);
}

// Stores the role's name and no colour: the style sheet in force picks the colour, so a new sheet
// recolours the widget without another call.
void set_text_role(QWidget& widget, TextRole role) {
  widget.setProperty(TEXT_ROLE_PROPERTY, text_role_name(role));
  // A property selector is matched when the widget is polished: a widget shown already is
  // polished again to take the new colour.
  if (widget.testAttribute(Qt::WA_WState_Polished)) {
    widget.style()->unpolish(&widget);
    widget.style()->polish(&widget);
    widget.update();
  }
}

void remember_theme(QWidget& window, Theme theme) {
  window.setProperty(THEME_PROPERTY, static_cast<int>(theme));
}

// Starts at the widget itself and climbs; the nearest one that carries the property decides.
// isValid tells a stored look from none at all, which toInt could not, as start_up is stored as 0.
Theme theme_of(const QWidget& widget) {
  for (const QWidget* w = &widget; w != nullptr; w = w->parentWidget()) {
    const QVariant theme = w->property(THEME_PROPERTY);
    if (theme.isValid()) {
      return static_cast<Theme>(theme.toInt());
    }
  }
  return Theme::start_up;
}

QString common_style_rules(const ThemeColours& colours) {
  QStringList rules;
  rules << QStringLiteral("QMainWindow, QDialog, QWidget#central_widget { background: %1; }")
               .arg(c(colours.window));
  rules << QStringLiteral("QLabel { background: transparent; border: none; color: %1; }")
               .arg(c(colours.body));
  // These selectors carry an attribute and so outrank the plain QLabel rule above. They weigh the
  // same as QLabel:disabled below, where the later rule wins, so the disabled rule has to stay
  // after them.
  rules << role_rules(colours);
  rules << QStringLiteral("QCheckBox, QRadioButton { color: %1; }").arg(c(colours.body));
  rules << QStringLiteral(
               "QPlainTextEdit, QTextEdit, QListWidget { background: %1; color: %2;"
               " selection-background-color: %3; selection-color: %4; }")
               .arg(c(colours.entry_background), c(colours.entry_text), c(colours.selection),
                    c(colours.selected_text));
  rules << QStringLiteral("QFrame#advertisement_strip { background: %1; border: 1px solid %1; }")
               .arg(c(colours.window));
  // A disabled control shows it, whatever colour its own rule gives it.
  rules << QStringLiteral(
               "QLabel:disabled, QCheckBox:disabled, QRadioButton:disabled, QLineEdit:disabled,"
               " QPlainTextEdit:disabled, QCheckBox[namedStyle=\"Modern.TCheckbutton\"]:disabled"
               " { color: %1; }")
               .arg(c(colours.disabled));
  return rules.join(QLatin1Char('\n'));
}

QPalette application_palette(const ThemeColours& colours) {
  QPalette palette;
  const auto set = [&palette](QPalette::ColorRole role, const char* colour) {
    palette.setColor(QPalette::All, role, QColor(c(colour)));
  };
  set(QPalette::Window, colours.window);
  set(QPalette::WindowText, colours.body);
  set(QPalette::Base, colours.entry_background);
  set(QPalette::AlternateBase, colours.card);
  set(QPalette::Text, colours.entry_text);
  set(QPalette::Button, colours.button);
  set(QPalette::ButtonText, colours.button_text);
  set(QPalette::Highlight, colours.selection);
  set(QPalette::HighlightedText, colours.selected_text);
  set(QPalette::ToolTipBase, colours.entry_background);
  set(QPalette::ToolTipText, colours.entry_text);
  set(QPalette::PlaceholderText, colours.muted);
  set(QPalette::Link, colours.link);
  set(QPalette::BrightText, colours.error);
  // Has to come after the calls above: QPalette::All writes the disabled group too and would put
  // the normal text colours back.
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, QColor(c(colours.disabled)));
  }
  return palette;
}

}  // namespace reelnest::gui
