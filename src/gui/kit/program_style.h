#pragma once

#include <QStyle>

namespace reelnest::gui {

// The program's look for what the style sheets leave to the style: Fusion, with the box of a
// check box and the circle of a radio button outlined in a colour that stands out from the
// window (Fusion's own outline is a shade of the window's colour, under 2 : 1 against it, and an
// unchecked choice then reads as a label). The caller owns the style (QApplication::setStyle
// takes it).
QStyle* create_program_style();

}  // namespace reelnest::gui
