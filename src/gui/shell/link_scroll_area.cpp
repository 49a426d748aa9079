#include "gui/shell/link_scroll_area.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace reelnest::gui {

LinkScrollArea::LinkScrollArea(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("urls_scroll"));
  // The rows take the focus; the view itself would be a stop that shows nothing focused.
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

int LinkScrollArea::row_count() const {
  const QWidget* content = widget();
  return content != nullptr && content->layout() != nullptr ? content->layout()->count() : 0;
}

// The rows' layout puts the same spacing after every row (the last one through the bottom
// margin), so `rows` rows take `rows` times a row and its spacing.
int LinkScrollArea::content_height(int rows) const {
  if (row_count() == 0) {
    return 0;
  }
  const QLayout& layout = *widget()->layout();
  return rows * (layout.itemAt(0)->sizeHint().height() + layout.spacing());
}

int LinkScrollArea::all_rows_height() const {
  return content_height(row_count());
}

QSize LinkScrollArea::sizeHint() const {
  const int width = widget() != nullptr ? widget()->sizeHint().width() : 0;
  return {width + verticalScrollBar()->sizeHint().width(), least_height()};
}

QSize LinkScrollArea::minimumSizeHint() const {
  return {QScrollArea::minimumSizeHint().width(), least_height()};
}

int LinkScrollArea::least_height() const {
  return content_height(std::clamp(row_count(), 1, LEAST_ROWS));
}

void LinkScrollArea::resizeEvent(QResizeEvent* event) {
  const int row = content_height(1);
  const int rest = row > 0 && height() < all_rows_height() ? height() % row : 0;
  setViewportMargins(0, 0, 0, rest);
  QScrollArea::resizeEvent(event);
}

bool LinkScrollArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && event->type() == QEvent::LayoutRequest) {
    rows_changed();
    updateGeometry();
  }
  return QScrollArea::eventFilter(watched, event);
}

void LinkScrollArea::rows_changed() {
  setMaximumHeight(std::max(all_rows_height(), content_height(1)));
}

void LinkScrollArea::show_row(QWidget& row) {
  rows_changed();
  QPointer<QWidget> target(&row);
  // The new row has no place until the rows' layout has run; the view follows it then.
  QTimer::singleShot(0, this, [this, target] {
    if (target) {
      widget()->layout()->activate();
      ensureWidgetVisible(target, 0, 0);
    }
  });
}

}  // namespace reelnest::gui
