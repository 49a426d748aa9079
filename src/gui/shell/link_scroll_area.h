#pragma once

#include <QScrollArea>

namespace reelnest::gui {

// The scrolled view of the link rows. It asks for up to five rows (as many as there are) and
// grows to show every row when the window has the height; beyond that it scrolls through them
// with the wheel or its scroll bar. The rows themselves always keep their natural height.
class LinkScrollArea : public QScrollArea {
  Q_OBJECT

 public:
  explicit LinkScrollArea(QWidget* parent);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // The height that shows every row: the view never grows past it.
  int all_rows_height() const;

  // Follows a change in the number of rows, and scrolls `row` into view once the rows are laid
  // out again.
  void show_row(QWidget& row);
  void rows_changed();

 protected:
  // The view shows whole rows: what is left below the last whole row stays empty.
  void resizeEvent(QResizeEvent* event) override;
  // The rows' height changes once they are styled: the view measures them again then (a
  // height kept from before would cut the last row).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static constexpr int LEAST_ROWS = 5;
  int least_height() const;
  int content_height(int rows) const;
  int row_count() const;
};

}  // namespace reelnest::gui
