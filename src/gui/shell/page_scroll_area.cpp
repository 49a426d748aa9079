#include "gui/shell/page_scroll_area.h"

#include <QScrollBar>

namespace reelnest::gui {

PageScrollArea::PageScrollArea(QWidget* parent, QWidget* page) : QScrollArea(parent) {
  setObjectName(QStringLiteral("page_scroll"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // A stop in the Tab order that shows nothing focused would be an invisible one.
  setFocusPolicy(Qt::NoFocus);
  setWidget(page);
  // The cards stand on the window's background, not on a scroll area's own.
  page->setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
}

QSize PageScrollArea::sizeHint() const {
  const QSize page = widget() != nullptr ? widget()->sizeHint() : QSize();
  return {page.width() + verticalScrollBar()->sizeHint().width(), page.height()};
}

}  // namespace reelnest::gui
