/*
 * Builds the entries, text areas, buttons and progress bars of the windows, with their fonts, size
 * hints and theme marks. An entry or text area sits in a border frame, and the caller gets both:
 * the frame to place in a layout, the field to work with. The two field classes work out their
 * size hints from a count of characters or lines. Qt's parent-child ownership deletes the widgets
 * along with their parents.
 */
#include "gui/kit/widget_kit.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QStringList>
#include <algorithm>

#include "gui/kit/rounded_progress_bar.h"
#include "gui/kit/styles.h"
#include "gui/kit/text_direction.h"
#include "gui/kit/ui_fonts.h"

namespace reelnest::gui {
namespace {

constexpr int BORDER = 3;

// The layout's margins leave a strip of the frame showing around the field, which serves as the
// border; the frame's own line is off. Callers add the field through frame->layout().
QFrame* make_border_frame(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setProperty("roundedBorder", true);
  frame->setFrameShape(QFrame::NoFrame);
  auto* layout = new QHBoxLayout(frame);
  layout->setContentsMargins(BORDER, BORDER, BORDER, BORDER);
  layout->setSpacing(0);
  return frame;
}

}  // namespace

CharWidthLineEdit::CharWidthLineEdit(int width_chars, QWidget* parent)
    : QLineEdit(parent), width_chars_(width_chars) {}

QSize CharWidthLineEdit::sizeHint() const {
  QSize size = QLineEdit::sizeHint();
  const QMargins margins = textMargins() + contentsMargins();
  // With an average character of 7 pixels, 40 characters and no margins this is 7 * 40 + 12 = 292.
  size.setWidth(fontMetrics().averageCharWidth() * width_chars_ + margins.left() + margins.right() +
                12);
  return size;
}

LineHeightTextEdit::LineHeightTextEdit(int height_lines, QWidget* parent)
    : QPlainTextEdit(parent), height_lines_(height_lines), least_lines_(height_lines) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

int LineHeightTextEdit::lines_height(int lines) const {
  // At a line spacing of 14, no frame and a document margin of 4, 10 lines need 140 + 0 + 8 = 148
  // pixels.
  return fontMetrics().lineSpacing() * lines + 2 * frameWidth() +
         2 * static_cast<int>(document()->documentMargin());
}

QSize LineHeightTextEdit::sizeHint() const {
  QSize size = QPlainTextEdit::sizeHint();
  size.setHeight(lines_height(height_lines_));
  return size;
}

QSize LineHeightTextEdit::minimumSizeHint() const {
  QSize size = QPlainTextEdit::minimumSizeHint();
  size.setHeight(lines_height(least_lines_));
  return size;
}

void LineHeightTextEdit::set_least_lines(int lines) {
  // With a height of 10 lines, 0 becomes 1 and 15 becomes 10, so the minimum stays within the
  // preferred height. std::clamp needs height_lines_ to be at least 1.
  const int least = std::clamp(lines, 1, height_lines_);
  if (least != least_lines_) {
    least_lines_ = least;
    updateGeometry();
  }
}

RoundedEntry WidgetKit::create_rounded_entry(QWidget* parent, int width_chars) const {
  QFrame* frame = make_border_frame(parent);
  auto* entry = new CharWidthLineEdit(width_chars, frame);
  if (themed_) {
    mark_themed(*entry, QStringLiteral("primary"));
  }
  entry->setFont(ui_font(10));
  frame->layout()->addWidget(entry);
  return {frame, entry};
}

RoundedText WidgetKit::create_rounded_text(QWidget* parent, int height_lines) const {
  QFrame* frame = make_border_frame(parent);
  auto* text = new LineHeightTextEdit(height_lines, frame);
  text->setFont(log_font());
  text->setFrameShape(QFrame::NoFrame);
  frame->layout()->addWidget(text);
  return {frame, text};
}

QString button_role(const QString& style) {
  static const QStringList roles{QStringLiteral("primary"), QStringLiteral("secondary"),
                                 QStringLiteral("info"), QStringLiteral("danger"),
                                 QStringLiteral("success")};
  // The match is exact: an unknown name, or "Info" for "info", falls back to "primary".
  return roles.contains(style) ? style : QStringLiteral("primary");
}

QPushButton* WidgetKit::create_rounded_button(QWidget* parent, const QString& text,
                                              std::function<void()> command,
                                              const QString& style) const {
  auto* button = new QPushButton(text, parent);
  button->setFont(ui_font(10));
  button->setCursor(Qt::PointingHandCursor);
  if (is_persian(text)) {
    set_right_to_left(*button);
  }
  // A button keeps the height its text needs, whatever the window's height.
  button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  if (themed_) {
    mark_themed(*button, button_role(style));
  }
  // An empty command leaves the button unconnected, as calling it would throw. The lambda keeps
  // its own copy, which goes with the connection when the button is deleted.
  if (command) {
    QObject::connect(button, &QPushButton::clicked, button, [command] { command(); });
  }
  return button;
}

RoundedProgressBar* WidgetKit::create_rounded_progressbar(QWidget* parent) const {
  return new RoundedProgressBar(parent);
}

WidgetKit configure_rounded_widgets() {
  return WidgetKit(true);
}

}  // namespace reelnest::gui
