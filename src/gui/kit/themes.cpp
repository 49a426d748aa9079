#include "gui/kit/themes.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTextEdit>

#include "gui/kit/palette.h"
#include "gui/kit/program_style.h"
#include "gui/kit/rounded_progress_bar.h"
#include "gui/kit/styles.h"
#include "gui/kit/theme_colours.h"
#include "gui/kit/ui_fonts.h"

namespace reelnest::gui {
namespace {

namespace light {
constexpr const char* light_bg = "#f3f6fa";
constexpr const char* light_fg = colours::TEXT_FOREGROUND;
constexpr const char* accent = "#6c47d9";
constexpr const char* button_bg = "#f3f6fa";
constexpr const char* button_fg = colours::TEXT_FOREGROUND;
constexpr const char* entry_bg = "#f8f9fa";
constexpr const char* entry_fg = colours::TEXT_FOREGROUND;
constexpr const char* border = "#dee2e6";
// Danger and success as text on their pale faces: darkened from #e74c3c and #27ae60, which read
// at 3.4 and 2.7 : 1 there.
constexpr const char* danger = "#c0392b";
constexpr const char* danger_bg = "#fbeeea";
constexpr const char* success = "#1e7b45";
constexpr const char* success_bg = "#eafaf1";
constexpr const char* card_bg = "#ffffff";
}  // namespace light

namespace darkly {
constexpr const char* primary = "#375a7f";
constexpr const char* secondary = "#444444";
constexpr const char* success = "#00bc8c";
constexpr const char* info = "#3498db";
constexpr const char* warning = "#f39c12";
// Darkened from #e74c3c, on which white reads at 3.8 : 1.
constexpr const char* danger = "#c0392b";
constexpr const char* background = "#222222";
constexpr const char* input_background = "#2f2f2f";
constexpr const char* foreground = "#ffffff";
}  // namespace darkly

// The frames that the light theme turns into cards.
constexpr const char* CARD_FRAMES[] = {"main_frame",     "save_card", "main_card",
                                       "trailer_card",   "icon_card", "action_frame",
                                       "progress_frame", "log_card"};

// A walked widget's own rules select it by this property, so that they do not reach the themed
// widgets inside it.
constexpr const char* WALKED_PROPERTY = "lightWalked";
// The rules a widget had of its own before the walk gave it the light ones; another theme
// gives them back.
constexpr const char* OWN_RULES_PROPERTY = "rulesBeforeLightWalk";

QString c(const char* colour) {
  return QString::fromLatin1(colour);
}

QString light_style_sheet() {
  using namespace light;
  QStringList rules{base_style_sheet(colours_of(Theme::light))};
  rules
      << QStringLiteral("QMainWindow, QWidget#central_widget { background: %1; }").arg(c(light_bg));
  rules << QStringLiteral("QFrame[namedStyle=\"Card.TFrame\"] { background: %1; border: none; }")
               .arg(c(card_bg));
  rules << QStringLiteral("QFrame[namedStyle=\"Modern.TFrame\"] { background: %1; border: none; }")
               .arg(c(light_bg));
  // The indicator keeps the style's own square box and check mark: a round, filled one reads
  // as a radio button.
  rules << QStringLiteral(
               "QCheckBox[namedStyle=\"Modern.TCheckbutton\"] { font-family: %1; font-size: 11pt;"
               " background: %2; color: %3; padding: 3px 7px; }")
               .arg(style_sheet_families(QString::fromUtf8(UI_FONT_FAMILY)), c(card_bg),
                    c(light_fg));
  // The walk turns the grey frames around the entries white, so the entries draw their own
  // border, as clam's entries do.
  rules << QStringLiteral(
               "QLineEdit[role=\"primary\"] { border: 1px solid #9e9a91; }"
               "QLineEdit[role=\"primary\"]:focus { border: 1px solid %1; }")
               .arg(c(accent));
  return rules.join(QLatin1Char('\n'));
}

QString dark_style_sheet() {
  using namespace darkly;
  QStringList rules{base_style_sheet(colours_of(Theme::dark))};
  rules << QStringLiteral("QMainWindow, QWidget#central_widget { background: %1; }")
               .arg(c(background));
  rules << QStringLiteral(
               "QFrame[namedStyle=\"Card.TFrame\"], QFrame[namedStyle=\"Modern.TFrame\"]"
               " { background: %1; border: none; }")
               .arg(c(background));
  rules << QStringLiteral(
               "QCheckBox[namedStyle=\"Modern.TCheckbutton\"] { background: %1; color: %2; }")
               .arg(c(background), c(foreground));
  rules << QStringLiteral(
               "QLineEdit[role=\"primary\"] { background: %1; color: %2; border: 1px solid %1;"
               " selection-background-color: %3; selection-color: %2; }"
               "QLineEdit[role=\"primary\"]:focus { border: 1px solid %3; }")
               .arg(c(input_background), c(foreground), c(primary));
  rules << QStringLiteral("QFrame[roundedBorder=\"true\"] { background: %1; border: none; }")
               .arg(c(input_background));
  // The default button: the only style the program itself sets under the dark theme.
  rules
      << QStringLiteral(
             "QPushButton { background: #38404a; color: #ffffff; border: 1px solid #5e6a7a;"
             " border-radius: 0px; font-family: %1; font-size: 11pt; font-weight: bold;"
             " padding: 4px 8px; outline: none; }"
             "QPushButton:hover { background: #46505c; border-color: #7a8699; color: #ffffff; }"
             "QPushButton:pressed { background: #2d323b; border-color: #7a8699; color: #ffffff; }")
             .arg(style_sheet_families(QString::fromUtf8(UI_FONT_FAMILY)));
  rules << button_rule("primary", primary) << button_rule("secondary", secondary)
        << button_rule("info", info) << button_rule("danger", danger)
        << button_rule("success", success) << button_rule("warning", warning);
  return rules.join(QLatin1Char('\n'));
}

bool is_themed(const QWidget& widget) {
  return widget.property(THEMED_PROPERTY).toBool() ||
         !widget.property(NAMED_STYLE_PROPERTY).toString().isEmpty();
}

// Parts that Qt makes inside a compound widget (a text area's viewport and scroll bar
// containers): their owner's colours cover them.
bool is_internal_part(const QWidget& widget) {
  return widget.objectName().startsWith(QLatin1String("qt_"));
}

QString own_rule(const QString& properties, const QString& states = {}) {
  const QString selector = QStringLiteral("*[%1=\"true\"]").arg(QLatin1String(WALKED_PROPERTY));
  const QString rule = QStringLiteral("%1 { %2 }").arg(selector, properties);
  return states.isEmpty() ? rule : rule + states.arg(selector);
}

QString push_button_colours(const QPushButton& button) {
  using namespace light;
  const QString kind = light_button_kind(button.text());
  const char* background = button_bg;
  const char* foreground = button_fg;
  const char* active_background = accent;
  const char* active_foreground = light_fg;
  if (kind == QLatin1String("danger")) {
    background = danger_bg;
    foreground = danger;
    active_background = danger;
    active_foreground = "#ffffff";
  } else if (kind == QLatin1String("success")) {
    background = success_bg;
    foreground = success;
    active_background = success;
    active_foreground = "#ffffff";
  }
  return own_rule(QStringLiteral("background: %1; color: %2; border: 1px solid %1;")
                      .arg(c(background), c(foreground)),
                  QStringLiteral("%1:hover, %1:pressed { background: %2; color: %3; }"
                                 "%1:disabled { color: %4; }")
                      .arg(QStringLiteral("%1"), c(active_background), c(active_foreground),
                           c(colours_of(Theme::light).disabled)));
}

QString classic_colours(const QWidget& widget) {
  using namespace light;
  if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
    return push_button_colours(*button);
  }
  if (qobject_cast<const QLineEdit*>(&widget) != nullptr) {
    return own_rule(
        QStringLiteral("background: %1; color: %2; border: 1px solid %3;")
            .arg(c(entry_bg), c(entry_fg), c(border)),
        QStringLiteral("%1:focus { border: 1px solid %2; }%1:disabled { color: %3; }")
            .arg(QStringLiteral("%1"), c(accent), c(colours_of(Theme::light).disabled)));
  }
  if (qobject_cast<const QPlainTextEdit*>(&widget) != nullptr ||
      qobject_cast<const QTextEdit*>(&widget) != nullptr) {
    return own_rule(
        QStringLiteral("background: %1; color: %2; border: 1px solid %3;"
                       " selection-background-color: %4; selection-color: %5;")
            .arg(c(entry_bg), c(entry_fg), c(border), c(accent), c(light_fg)),
        QStringLiteral("%1:focus { border: 1px solid %2; }").arg(QStringLiteral("%1"), c(accent)));
  }
  const bool plain_container = widget.metaObject() == &QWidget::staticMetaObject;
  if ((qobject_cast<const QFrame*>(&widget) != nullptr &&
       qobject_cast<const QAbstractScrollArea*>(&widget) == nullptr) ||
      plain_container) {
    return own_rule(QStringLiteral("background: %1;").arg(c(card_bg)));
  }
  return own_rule(QStringLiteral("background: %1; color: %2;").arg(c(light_bg), c(light_fg)));
}

// A main window's central widget is the window's own background, not a frame inside it.
bool is_window_background(const QWidget& widget) {
  const auto* window = qobject_cast<const QMainWindow*>(widget.parentWidget());
  return window != nullptr && window->centralWidget() == &widget;
}

// Labels, check boxes and radio buttons take their colours from the theme's rules by their
// text role, on the background of what holds them; the walk leaves them be.
bool takes_theme_rules(const QWidget& widget) {
  return qobject_cast<const QLabel*>(&widget) != nullptr ||
         qobject_cast<const QCheckBox*>(&widget) != nullptr ||
         qobject_cast<const QRadioButton*>(&widget) != nullptr;
}

void recolour_classic(QWidget& widget) {
  if (!widget.property(WALKED_PROPERTY).toBool()) {
    widget.setProperty(OWN_RULES_PROPERTY, widget.styleSheet());
  }
  widget.setProperty(WALKED_PROPERTY, true);
  widget.setStyleSheet(classic_colours(widget));
}

// Gives every widget the walk recoloured (child windows open now included) its own rules back.
void undo_light_walk(QWidget& root) {
  for (QWidget* widget : root.findChildren<QWidget*>()) {
    if (widget->property(WALKED_PROPERTY).toBool()) {
      widget->setProperty(WALKED_PROPERTY, false);
      widget->setStyleSheet(widget->property(OWN_RULES_PROPERTY).toString());
    }
  }
}

// The look for what the style sheets do not reach (message boxes, pickers, menus), and the
// look the windows opened later read from the main window.
void set_application_look(QMainWindow& window, Theme theme) {
  QApplication::setStyle(create_program_style());
  QApplication::setPalette(application_palette(colours_of(theme)));
  remember_theme(window, theme);
}

void give_cards_their_style(QMainWindow& window) {
  for (const char* name : CARD_FRAMES) {
    if (auto* frame = window.findChild<QFrame*>(QString::fromLatin1(name))) {
      set_named_style(*frame, "Card.TFrame");
    }
  }
}

// The advertisement label shows its text in the light theme's advertisement colour, the accent.
void recolour_advertisement_strip(QMainWindow& window) {
  if (auto* strip = window.findChild<QFrame*>(QStringLiteral("advertisement_strip"))) {
    recolour_classic(*strip);
  }
}

void set_window_background(QWidget& window, const char* colour) {
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(c(colour)));
  window.setPalette(palette);
}

}  // namespace

QString light_button_kind(const QString& text) {
  const QString label = text.trimmed();
  for (const char* word : {"پاک", "حذف", "خطر"}) {
    if (label.contains(QString::fromUtf8(word))) {
      return QStringLiteral("danger");
    }
  }
  for (const char* word : {"دانلود", "ساخت", "ذخیره"}) {
    if (label.contains(QString::fromUtf8(word))) {
      return QStringLiteral("success");
    }
  }
  return QStringLiteral("neutral");
}

void update_children_bg(QWidget& widget) {
  for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (is_internal_part(*child) || qobject_cast<RoundedProgressBar*>(child) != nullptr) {
      continue;
    }
    if (!is_themed(*child) && !is_window_background(*child) && !takes_theme_rules(*child)) {
      recolour_classic(*child);
    }
    update_children_bg(*child);
  }
}

void apply_light_theme(QMainWindow& window) {
  // Each time from the same start, whatever theme came before.
  undo_light_walk(window);
  set_window_background(window, light::light_bg);
  set_application_look(window, Theme::light);
  window.setStyleSheet(light_style_sheet());
  update_children_bg(window);
  set_window_background(window, light::light_bg);
  give_cards_their_style(window);
  recolour_advertisement_strip(window);
  // The card styles changed after the sheet was set: polish everything again.
  window.setStyleSheet(light_style_sheet());
}

void set_light_theme(QMainWindow& window) {
  apply_light_theme(window);
}

void set_dark_theme(QMainWindow& window) {
  undo_light_walk(window);
  set_application_look(window, Theme::dark);
  set_window_background(window, darkly::background);
  window.setStyleSheet(dark_style_sheet());
}

}  // namespace reelnest::gui
