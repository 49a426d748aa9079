#pragma once

#include <QLabel>

namespace reelnest::gui {

// A one-line label that never widens its window: a text longer than the label is drawn with
// its middle left out ("…") and then shown whole in the tooltip. text() stays the whole text.
class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  ElidedLabel(const QString& text, QWidget* parent);

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace reelnest::gui
