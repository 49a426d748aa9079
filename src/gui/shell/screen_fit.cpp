/*
 * Keeps a window, frame included, inside a screen's available area: one function does the
 * arithmetic on rectangles, the other measures the real window and applies the result.
 */
#include "gui/shell/screen_fit.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace reelnest::gui {

QRect fitted_to_screen(QRect wanted, QMargins frame, QRect available) {
  const QRect outer = wanted.marginsAdded(frame);
  const int width = std::min(outer.width(), available.width());
  const int height = std::min(outer.height(), available.height());
  // The width is already cut to the available one, so the upper bound is never below the lower, as
  // std::clamp requires. With an area from 0 to 1920, a window 800 wide at x 1700 moves to 1120.
  const int x =
      std::clamp(outer.x(), available.left(), available.left() + available.width() - width);
  const int y =
      std::clamp(outer.y(), available.top(), available.top() + available.height() - height);
  return QRect(x, y, width, height).marginsRemoved(frame);
}

void fit_window_to_screen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr || window.isMaximized() || window.isFullScreen()) {
    return;
  }
  const QRect available = screen->availableGeometry();
  // The frame is known once the window manager has framed the window; before, it counts as none.
  const QRect inner = window.geometry();
  const QRect outer = window.isVisible() ? window.frameGeometry() : inner;
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  const QSize room = available.size().shrunkBy(frame);
  // Lowered before the resize, since Qt would otherwise hold the window to its old minimum size.
  window.setMinimumSize(window.minimumSize().boundedTo(room));
  const QRect fitted = fitted_to_screen(inner, frame, available);
  if (fitted != inner) {
    window.setGeometry(fitted);
  }
}

}  // namespace reelnest::gui
