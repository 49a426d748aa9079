#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <functional>

namespace reelnest::gui {

class RoundedProgressBar;

// A single-line entry whose natural width is a number of average characters.
class CharWidthLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  CharWidthLineEdit(int width_chars, QWidget* parent);
  QSize sizeHint() const override;

 private:
  int width_chars_;
};

// A multi-line text area that asks for a number of lines and takes the height its layout has
// to spare beyond them.
class LineHeightTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  LineHeightTextEdit(int height_lines, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // The lines the area keeps in a window too short for all of them (at most its lines).
  void set_least_lines(int lines);

 private:
  int lines_height(int lines) const;

  int height_lines_;
  int least_lines_;
};

struct RoundedEntry {
  QFrame* frame;  // the 3-pixel grey border; the caller places it
  CharWidthLineEdit* entry;
};

struct RoundedText {
  QFrame* frame;
  LineHeightTextEdit* text;
};

// The four factories of the window's look. Every card of the main window is made with them.
class WidgetKit {
 public:
  explicit WidgetKit(bool themed = true) : themed_(themed) {}

  // A themed "primary" entry inside a grey border frame.
  RoundedEntry create_rounded_entry(QWidget* parent, int width_chars) const;
  // A read-only-capable text area in the log font and colours, inside a grey border frame.
  RoundedText create_rounded_text(QWidget* parent, int height_lines) const;
  // A themed button of the colour role `style`; an unknown role gives "primary". An empty
  // command makes a button that does nothing when pressed.
  QPushButton* create_rounded_button(QWidget* parent, const QString& text,
                                     std::function<void()> command,
                                     const QString& style = QStringLiteral("primary")) const;
  RoundedProgressBar* create_rounded_progressbar(QWidget* parent) const;

 private:
  bool themed_;
};

// The kit of the start-up look.
WidgetKit configure_rounded_widgets();

// The role a button style name selects.
QString button_role(const QString& style);

}  // namespace reelnest::gui
