/*
 * Paints the label's text itself, shortened to the current width on each paint, so a resize or a
 * new text needs no other handling.
 */
#include "gui/shell/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace reelnest::gui {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

// The width is that of two ellipsis characters, whatever the text; the height stays QLabel's.
QSize ElidedLabel::minimumSizeHint() const {
  return {fontMetrics().horizontalAdvance(QStringLiteral("……")),
          QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect area = contentsRect();
  const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
  const QString tip = shown == text() ? QString() : text();
  // Set only when it differs, because setting a tooltip sends the widget an event, and this runs
  // on every paint. A text that fits clears the tip.
  if (toolTip() != tip) {
    setToolTip(tip);
  }
  // The text's own direction; its place is the label's left edge, beside the status icon.
  painter.setLayoutDirection(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  style()->drawItemText(&painter, area, Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter,
                        palette(), isEnabled(), shown, foregroundRole());
}

}  // namespace reelnest::gui
