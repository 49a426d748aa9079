/*
 * Builds a style sheet from a theme's colours and gives a window the start-up look. Widgets carry
 * dynamic properties and the sheet's selectors match on them, so the property names and values set
 * on widgets must agree with those written in the rules. base_style_sheet() joins the common
 * rules, the named styles, the input fields and a set of button rules per colour role;
 * apply_start_up_styles() adds the palettes to it.
 */
#include "gui/kit/styles.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "gui/kit/palette.h"
#include "gui/kit/theme_colours.h"
#include "gui/kit/ui_fonts.h"

namespace reelnest::gui {

namespace {

// White where it reads at 4.5 : 1 on the face (the darker faces), else a near-black: white on
// the pale "minty" faces reads at about 2 : 1.
QString text_on(const QColor& face) {
  const QColor white(Qt::white);
  const QColor dark(QStringLiteral("#1a252f"));
  return contrast_ratio(white, face) >= 4.5 ? white.name() : dark.name();
}

// A disabled button's face and text: the colour let through at a third, so that the window's
// background shows and the button reads as out of use on a light and on a dark window alike.
QString faded(const QColor& colour) {
  // For example, #1a252f becomes rgba(26, 37, 47, 0.35).
  return QStringLiteral("rgba(%1, %2, %3, 0.35)")
      .arg(colour.red())
      .arg(colour.green())
      .arg(colour.blue());
}

}  // namespace

QString button_rule(const char* role, const char* colour) {
  const QColor base(QString::fromLatin1(colour));
  // The places are: %1 role, %2 face, %3 hovered, %4 pressed, %5 disabled face, %6 text, %7
  // disabled text. darker(110) divides the colour's HSV brightness by 1.1 and darker(125) by 1.25,
  // so a brightness of 220 drops to 200 and to 176. The text colour is chosen once, against the
  // normal face, and kept for the hovered and pressed ones.
  return QStringLiteral(
             "QPushButton[role=\"%1\"] { background: %2; color: %6; border: 1px solid %2;"
             " border-radius: 4px; padding: 4px 8px; }"
             "QPushButton[role=\"%1\"]:hover { background: %3; border-color: %3; }"
             "QPushButton[role=\"%1\"]:pressed { background: %4; border-color: %4; }"
             "QPushButton[role=\"%1\"]:disabled { background: %5; border-color: %5;"
             " color: %7; }")
      .arg(QString::fromLatin1(role), base.name(), base.darker(110).name(), base.darker(125).name(),
           faded(base), text_on(base), faded(QColor(text_on(base))));
}

void set_named_style(QWidget& widget, const char* style) {
  // Best set before the widget is first styled: Qt doesn't evaluate property selectors again just
  // because the property changes.
  widget.setProperty(NAMED_STYLE_PROPERTY, QString::fromLatin1(style));
}

void mark_themed(QWidget& widget, const QString& role) {
  widget.setProperty(THEMED_PROPERTY, true);
  widget.setProperty(ROLE_PROPERTY, role);
}

QString base_style_sheet(const ThemeColours& theme) {
  using namespace colours;
  const auto c = [](const char* colour) { return QString::fromLatin1(colour); };
  // The common rules come first, since between selectors of equal weight the later rule wins.
  QStringList rules{common_style_rules(theme)};
  rules << QStringLiteral(
               "QFrame[namedStyle=\"Card.TFrame\"], QFrame[namedStyle=\"Modern.TFrame\"]"
               " { background: %1; border: none; }")
               .arg(c(theme.card));
  rules << QStringLiteral(
               "QCheckBox[namedStyle=\"Modern.TCheckbutton\"] { font-family: %1; "
               "font-size: 11pt; background: %2; color: %3; padding: 3px 7px; }")
               .arg(style_sheet_families(QString::fromUtf8(UI_FONT_FAMILY)),
                    c(theme.switch_background), c(theme.heading));
  // The frame draws no border of its own: its whole face has the border colour, and what its
  // content leaves uncovered reads as the border.
  rules << QStringLiteral("QFrame[roundedBorder=\"true\"] { background: %1; border: none; }")
               .arg(c(theme.entry_border));
  // Without focus the border has the background's colour and can't be seen, but it still takes its
  // pixel, so the text doesn't shift when focus colours it.
  rules << QStringLiteral(
               "QLineEdit[role=\"primary\"] { background: %1; color: %2;"
               " border: 1px solid %1; padding: 3px 5px;"
               " selection-background-color: %3; selection-color: #ffffff; }"
               "QLineEdit[role=\"primary\"]:focus { border: 1px solid %3; }"
               "QLineEdit[role=\"primary\"]:disabled { color: %4; }")
               .arg(c(theme.switch_background), c(theme.entry_text), c(PRIMARY), c(theme.disabled));
  rules << QStringLiteral(
               "QPlainTextEdit#text_log { background: %1; color: %2; border: none;"
               " selection-background-color: %3; selection-color: %4; }")
               .arg(c(theme.entry_background), c(theme.entry_text), c(theme.selection),
                    c(theme.selected_text));
  // These names are the values of the "role" property; a button with another role gets no rule
  // from this list.
  rules << button_rule("primary", PRIMARY) << button_rule("secondary", SECONDARY)
        << button_rule("info", INFO) << button_rule("danger", DANGER)
        << button_rule("success", SUCCESS) << button_rule("warning", WARNING);
  return rules.join(QLatin1Char('\n'));
}

QString start_up_style_sheet() {
  return base_style_sheet(colours_of(Theme::start_up));
}

void apply_start_up_styles(QWidget& window) {
  const ThemeColours& theme = colours_of(Theme::start_up);
  QApplication::setPalette(application_palette(theme));
  // Works on a copy of the window's palette, so only its background colour is replaced.
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(QString::fromLatin1(theme.window)));
  window.setPalette(palette);
  // The theme is recorded before the sheet is set: setting it raises a style change, and widgets
  // such as the progress canvas then look up their window's theme to recolour themselves.
  remember_theme(window, Theme::start_up);
  window.setStyleSheet(start_up_style_sheet());
}

}  // namespace reelnest::gui
