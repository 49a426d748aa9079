/*
 * Draws and animates the bar in two layers. RoundedProgressBar keeps the maximum, the value set
 * and the value shown, and turns a value into a percentage; ProgressCanvas makes a trough and a
 * fill path from that percentage and paints them. set() draws at once, while animate_to() queues
 * steps that a timer takes one by one; both end in draw(), which also tells assistive technology.
 * A resize rebuilds the paths from the last percentage drawn.
 */
#include "gui/kit/rounded_progress_bar.h"

#include <QAccessible>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "core/base/progress_animation.h"
#include "core/base/progress_geometry.h"
#include "gui/kit/palette.h"
#include "gui/kit/progress_bar_accessible.h"
#include "gui/kit/rounded_rectangle_path.h"
#include "gui/kit/theme_colours.h"

namespace reelnest::gui {
namespace {

constexpr int RETRY_MILLISECONDS = 10;

QColor colour(const char* name) {
  return QColor(QString::fromLatin1(name));
}

// The trough's colour in the theme of the widget's window.
QColor trough_colour(const QWidget& widget) {
  return colour(colours_of(theme_of(widget)).progress_trough);
}

// Fills `widget`'s background with the trough's colour.
void fill_with_trough(QWidget& widget) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, trough_colour(widget));
  widget.setPalette(palette);
}

}  // namespace

ProgressCanvas::ProgressCanvas(QWidget* parent) : QWidget(parent) {
  setFixedHeight(base::PROGRESS_CANVAS_HEIGHT);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAutoFillBackground(true);
  fill_with_trough(*this);
}

void ProgressCanvas::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::StyleChange) {
    fill_with_trough(*this);
    if (parentWidget() != nullptr) {
      // The parent frame shows as the margin around the canvas and doesn't handle the change
      // itself, so it is recoloured from here.
      fill_with_trough(*parentWidget());
    }
  }
}

QSize ProgressCanvas::sizeHint() const {
  return {200, base::PROGRESS_CANVAS_HEIGHT};
}

void ProgressCanvas::draw_percentage(double percentage) {
  // A new number makes a waiting retry stale: if drawing 4 waits for a width and another call
  // makes the number 5, the retry of 4 finds the mismatch and gives up. A retry that does run
  // comes through here again, and so waits again while the canvas is still too narrow.
  ++drawing_generation_;
  trough_.reset();
  fill_.reset();
  update();
  if (width() <= 1) {
    const unsigned generation = drawing_generation_;
    QPointer<ProgressCanvas> self(this);
    QTimer::singleShot(RETRY_MILLISECONDS, this, [self, generation, percentage] {
      if (self && self->drawing_generation_ == generation) {
        self->draw_percentage(percentage);
      }
    });
    return;
  }
  draw_now(percentage);
}

void ProgressCanvas::draw_now(double percentage) {
  last_percentage_ = percentage;
  const int canvas_width = width();
  trough_ = rounded_rectangle_path(0, 0, canvas_width, base::PROGRESS_CANVAS_HEIGHT, 10);
  if (percentage > 0) {
    const int fill_width = base::progress_fill_width(canvas_width, percentage);
    if (fill_width > 0) {
      // The fill starts at x = 2, so its right edge is its width plus 2: a width of 50 runs from 2
      // to 52. The same inset above and below leaves a rim of trough visible.
      fill_ = rounded_rectangle_path(2, 2, fill_width + 2, base::PROGRESS_CANVAS_HEIGHT - 2, 9);
    }
  }
  update();
}

// The drawing follows the canvas when the window is resized, so the bar keeps its share.
void ProgressCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The trough is empty while a retry waits. Drawing then would bring back the older percentage,
  // so the resize leaves the work to the retry.
  if (last_percentage_ && width() > 1 && trough_) {
    draw_now(*last_percentage_);
  }
}

void ProgressCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  if (trough_) {
    painter.fillPath(*trough_, trough_colour(*this));
  }
  if (fill_) {
    painter.fillPath(*fill_, colour(colours::PROGRESS_FILL));
  }
}

RoundedProgressBar::RoundedProgressBar(QWidget* parent)
    : QFrame(parent), canvas_(new ProgressCanvas(this)), animation_(new QTimer(this)) {
  install_progress_bar_accessibility();
  setAccessibleName(QStringLiteral("پیشرفت عملیات"));
  animation_->setTimerType(Qt::PreciseTimer);
  connect(animation_, &QTimer::timeout, this, [this] { show_next_step(); });
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
  fill_with_trough(*this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(canvas_);
}

void RoundedProgressBar::configure(std::optional<double> maximum, std::optional<double> value) {
  if (maximum) {
    // The maximum is stored first because set() draws with it. Given alone, it causes no redraw.
    maximum_ = base::stored_progress_maximum(*maximum);
  }
  if (value) {
    set(*value);
  }
}

void RoundedProgressBar::set(double value) {
  // Ends a running animation, whose remaining steps would otherwise draw over this value.
  animation_->stop();
  steps_.clear();
  value_ = value;
  draw(value);
}

void RoundedProgressBar::animate_to(double end_value, std::chrono::duration<double> duration) {
  const auto values = base::progress_animation_values(shown_value(), end_value);
  steps_.assign(values.begin(), values.end());
  // From here get() gives the end value, while shown_value() still follows the steps.
  value_ = end_value;
  // The cast drops fractions of a millisecond: 0.33 s over 20 steps is 16.5 ms each, and the timer
  // gets 16.
  const auto step = std::chrono::duration_cast<std::chrono::milliseconds>(
      duration / base::PROGRESS_ANIMATION_STEPS);
  animation_->start(step);
  // Draws the first step without waiting an interval. The timer is started before this call,
  // because the call stops it when no steps remain.
  show_next_step();
}

bool RoundedProgressBar::animating() const {
  return !steps_.empty();
}

void RoundedProgressBar::show_next_step() {
  if (steps_.empty()) {
    animation_->stop();
    return;
  }
  draw(steps_.front());
  steps_.pop_front();
  if (steps_.empty()) {
    animation_->stop();
  }
}

void RoundedProgressBar::draw(double value) {
  // Stored before the event goes out, so that a screen reader asking back gets the same percentage
  // as the event carries.
  shown_ = value;
  canvas_->draw_percentage(base::progress_percentage(maximum_, value));
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent event(this, base::progress_percentage(maximum_, value));
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace reelnest::gui
