#pragma once

#include <QFrame>
#include <QPainterPath>
#include <QTimer>
#include <chrono>
#include <deque>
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
  // A change of theme restyles every widget: the trough takes the new theme's colour.
  void changeEvent(QEvent* event) override;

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
  // The bar's own animation on the GUI thread: 20 steps from the value drawn now to
  // `end_value`, one every `duration` / 20. A set() or a newer animation takes over from it.
  void animate_to(double end_value, std::chrono::duration<double> duration) override;

  std::optional<double> maximum() const { return maximum_; }
  // The value the bar shows at this moment (behind get() while an animation runs).
  double shown_value() const { return shown_.value_or(0.0); }
  bool animating() const;
  ProgressCanvas& canvas() { return *canvas_; }

 private:
  void draw(double value);
  void show_next_step();

  ProgressCanvas* canvas_;
  QTimer* animation_;
  std::optional<double> maximum_;
  std::optional<double> value_;
  std::optional<double> shown_;
  std::deque<double> steps_;
};

}  // namespace reelnest::gui
