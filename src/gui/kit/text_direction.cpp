#include "gui/kit/text_direction.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

namespace reelnest::gui {

bool is_persian(const QString& text) {
  for (const QChar c : text) {
    if (c.script() == QChar::Script_Arabic) {
      return true;
    }
  }
  return false;
}

void set_right_to_left(QWidget& widget) {
  widget.setLayoutDirection(Qt::RightToLeft);
}

void set_right_to_left_lines(QPlainTextEdit& text) {
  QTextOption option = text.document()->defaultTextOption();
  option.setTextDirection(Qt::RightToLeft);
  option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
  text.document()->setDefaultTextOption(option);
}

// Alignment is absolute: in a right-to-left widget a plain "right" would be mirrored to the left.
void set_right_to_left_lines(QLabel& label) {
  label.setLayoutDirection(Qt::RightToLeft);
  label.setAlignment((label.alignment() & Qt::AlignVertical_Mask) | Qt::AlignRight |
                     Qt::AlignAbsolute);
}

}  // namespace reelnest::gui
