#pragma once

#include <QScrollArea>

namespace reelnest::gui {

// The main window's cards as one page: it asks for the page's full height, and where the
// window is shorter (a small screen, a large scaling) it scrolls the whole page, so that every
// control stays reachable at its natural size. It takes no keyboard focus of its own.
class PageScrollArea : public QScrollArea {
  Q_OBJECT

 public:
  // The page is `page`, which the area takes over.
  PageScrollArea(QWidget* parent, QWidget* page);

  // The page's own size, not capped as a scroll area's usually is.
  QSize sizeHint() const override;
};

}  // namespace reelnest::gui
