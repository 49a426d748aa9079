#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace reelnest::gui {

// The about and help windows' frame: a fixed-size modal child of `parent` in the background of
// its theme, with one borderless content column 18 pixels inside the window. Deletes itself
// when closed.
struct InfoWindow {
  QDialog* dialog;
  QVBoxLayout* content;
};

InfoWindow make_info_window(QWidget& parent, const QString& title, int width, int height);

// A label of the window in the system font at `point_size`, in `colour` (its start-up colour,
// see set_label_colour), on the window's background. By default against the west edge, for Persian
// lines as for Latin ones, so that a block of mixed lines keeps one edge.
QLabel* add_info_label(const InfoWindow& window, const QString& text, int point_size, bool bold,
                       const char* colour,
                       Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignAbsolute);

// The closing row: one rounded "primary" button "بستن", `above` and `below` pixels around it.
void add_close_row(const InfoWindow& window, int above, int below);

// Makes `button` the one Enter presses in `dialog` (wherever the focus is, but in a text area);
// no other button of the dialog takes Enter. Esc cancels, as in every dialog.
void set_default_button(QDialog& dialog, QPushButton& button);

// Shows the window modal for the whole application, above its parent, and gives it the focus.
void open_modal(QDialog& dialog);

}  // namespace reelnest::gui
