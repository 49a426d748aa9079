#pragma once

#include <QString>

class QMainWindow;
class QWidget;

namespace reelnest::gui {

// The light look, recoloured in place: Fusion with the light style table, every classic widget
// below the main window recoloured by `update_children_bg`, the eight main frames made cards and
// the advertisement strip in the card colour with violet text. Labels, check boxes and radio
// buttons take the theme's colours of their text role. Chosen again, after any theme, it gives
// the same look. Nothing is saved.
void apply_light_theme(QMainWindow& window);
void set_light_theme(QMainWindow& window);

// Recolours every classic widget below `widget` (child windows open now included), children in
// creation order, each before its own children. Themed widgets (a colour role or a named style)
// keep their look, and so do labels, check boxes and radio buttons. A widget's own rules are
// kept aside, for another theme to give back.
void update_children_bg(QWidget& widget);

// The dark look: the "darkly" colours for the themed widgets, the named frames, the labels,
// entries and lists of every window, and the dark default button. The widgets the light theme
// recoloured get their own rules back, so nothing light stays behind a text.
void set_dark_theme(QMainWindow& window);

// The push-button colours of the light walk for a button labelled `text`: "danger", "success"
// or "neutral". Danger words are tested first.
QString light_button_kind(const QString& text);

}  // namespace reelnest::gui
