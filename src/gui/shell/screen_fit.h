#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace reelnest::gui {

// A window's inner geometry `wanted` moved, and shrunk where it must, so that the window with
// its frame (`frame` around the inner geometry) lies within `available`, a screen's available
// area.
QRect fitted_to_screen(QRect wanted, QMargins frame, QRect available);

// Fits `window` (not maximised or full screen) to the available area of the screen it is on:
// its minimum size never exceeds that area, and its place and size are moved and shrunk into it.
void fit_window_to_screen(QWidget& window);

}  // namespace reelnest::gui
