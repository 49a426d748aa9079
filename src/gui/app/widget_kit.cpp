/*
 * Builds the styled input widgets of the window. An entry or a text pane is wrapped in a border
 * frame and returned together with it: the frame is for the caller's layout, the inner widget for
 * its text. The two widget subclasses turn a size in characters or lines into a size hint, which a
 * layout may still stretch. With `themed_` set, entries and buttons are also marked with a role
 * name.
 */
#include "gui/app/widget_kit.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QStringList>

#include "gui/app/rounded_progress_bar.h"
#include "gui/app/styles.h"
#include "gui/app/ui_fonts.h"

namespace reelnest::gui {
namespace {

constexpr int kBorder = 3;
constexpr int kButtonHeight = 32;

// The margins hold the child 3 pixels in from each side; without them it would cover the frame's
// edge.
QFrame* make_border_frame(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setProperty("roundedBorder", true);
  frame->setFrameShape(QFrame::NoFrame);
  auto* layout = new QHBoxLayout(frame);
  layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
  layout->setSpacing(0);
  return frame;
}

}  // namespace

CharWidthLineEdit::CharWidthLineEdit(int width_chars, QWidget* parent)
    : QLineEdit(parent), width_chars_(width_chars) {}

// Qt's own hint supplies the height and only the width is replaced. With an average character of 7
// pixels and no margins, 25 characters ask for 7 * 25 + 12 = 187 pixels.
QSize CharWidthLineEdit::sizeHint() const {
  QSize size = QLineEdit::sizeHint();
  const QMargins margins = textMargins() + contentsMargins();
  size.setWidth(fontMetrics().averageCharWidth() * width_chars_ + margins.left() + margins.right() +
                12);
  return size;
}

LineHeightTextEdit::LineHeightTextEdit(int height_lines, QWidget* parent)
    : QPlainTextEdit(parent), height_lines_(height_lines) {}

// Counts whole lines plus the frame and document margin on both sides: 10 lines at a spacing of
// 15, no frame and a margin of 4 give 150 + 0 + 8 = 158.
QSize LineHeightTextEdit::sizeHint() const {
  QSize size = QPlainTextEdit::sizeHint();
  size.setHeight(fontMetrics().lineSpacing() * height_lines_ + 2 * frameWidth() +
                 2 * static_cast<int>(document()->documentMargin()));
  return size;
}

// The pane may give up some of its lines when the window is at its smallest.
QSize LineHeightTextEdit::minimumSizeHint() const {
  QSize size = QPlainTextEdit::minimumSizeHint();
  size.setHeight(fontMetrics().lineSpacing() * 3);
  return size;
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
  // The border frame replaces the pane's own, which would draw a second edge inside it.
  text->setFrameShape(QFrame::NoFrame);
  frame->layout()->addWidget(text);
  return {frame, text};
}

// The match is exact and case-sensitive: "danger" is kept, while "Danger" or an empty string
// becomes "primary".
QString button_role(const QString& style) {
  static const QStringList roles{QStringLiteral("primary"), QStringLiteral("secondary"),
                                 QStringLiteral("info"), QStringLiteral("danger"),
                                 QStringLiteral("success")};
  return roles.contains(style) ? style : QStringLiteral("primary");
}

QPushButton* WidgetKit::create_rounded_button(QWidget* parent, const QString& text,
                                              std::function<void()> command,
                                              const QString& style) const {
  auto* button = new QPushButton(text, parent);
  button->setFont(ui_font(10));
  button->setCursor(Qt::PointingHandCursor);
  // Emoji glyphs come from fonts of different heights; one height keeps a row of buttons even.
  button->setFixedHeight(kButtonHeight);
  if (themed_) {
    mark_themed(*button, button_role(style));
  }
  // An empty command is left unconnected, since calling an empty std::function throws; the caller
  // can connect `clicked` itself.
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
