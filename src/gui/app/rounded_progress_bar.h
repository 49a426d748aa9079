#pragma once

#include <QFrame>
#include <QPainterPath>
#include <optional>

#include "core/base/user_interface.h"

namespace reelnest::gui {

// The drawing surface of the progress bar: 20 pixels high, holding what the last drawing put
// on it (a trough and at most one fill).
class ProgressCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit ProgressCanvas(QWidget* parent);

  // Replaces the drawing with the trough and, when `percentage` gives a fill of at least one
  // pixel, the fill. Before the canvas has a width it retries every 10 ms; a retry yields to
  // any newer drawing.
  void draw_percentage(double percentage);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void draw_now(double percentage);

  std::optional<double> last_percentage_;
  std::optional<QPainterPath> trough_;
  std::optional<QPainterPath> fill_;
  unsigned drawing_generation_ = 0;
};

// The rounded progress bar: a plain frame around the canvas, 2 pixels of margin.
class RoundedProgressBar : public QFrame, public base::ProgressBar {
  Q_OBJECT

 public:
  explicit RoundedProgressBar(QWidget* parent);

  void configure(std::optional<double> maximum, std::optional<double> value) override;
  void set(double value) override;
  double get() const override { return value_.value_or(0.0); }

  std::optional<double> maximum() const { return maximum_; }
  ProgressCanvas& canvas() { return *canvas_; }

 private:
  ProgressCanvas* canvas_;
  std::optional<double> maximum_;
  std::optional<double> value_;
};

}  // namespace reelnest::gui
