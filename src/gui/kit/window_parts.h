#pragma once

#include <QFrame>
#include <QLabel>
#include <QString>

class QBoxLayout;

// Small builders shared by the cards of the main window.
namespace reelnest::gui {

// A frame of the named style "Card.TFrame" with `padding` pixels inside, laid out top to bottom.
QFrame* make_card(QWidget* parent, const QString& name, int padding = 10);

// A frame of the named style "Modern.TFrame", laid out top to bottom.
QFrame* make_modern_frame(QWidget* parent, const QString& name, int padding = 0);

// A classic label in the window font at `point_size`, in `colour`, on the background behind it.
QLabel* make_label(QWidget* parent, const QString& text, int point_size, bool bold,
                   const char* colour);

// Sets a label's text colour, keeping its other looks. `colour` is the label's colour in the
// start-up look (palette.h or the texts' own colours there); it names the label's text role,
// which every theme colours for its own background. A colour of no role reads as body text.
void set_label_colour(QLabel& label, const char* colour);

}  // namespace reelnest::gui
