#include "gui/shell/page_scroll_area.h"

#include <QScrollBar>

#include "gui/kit/styles.h"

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
  // The cards stand on the window's background, not on a scroll area's own: the themes
  // leave the page's own parts as they are (a named viewport is walked into, as the page is
  // no internal part of a compound widget) and recolour what is on it.
  viewport()->setObjectName(QStringLiteral("page_viewport"));
  for (QWidget* part : {static_cast<QWidget*>(this), viewport(), page}) {
    part->setAutoFillBackground(false);
    mark_themed(*part, QStringLiteral("page"));
  }
}

QSize PageScrollArea::sizeHint() const {
  const QSize page = widget() != nullptr ? widget()->sizeHint() : QSize();
  return {page.width() + verticalScrollBar()->sizeHint().width(), page.height()};
}

}  // namespace reelnest::gui
