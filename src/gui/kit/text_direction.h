#pragma once

#include <QString>

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace reelnest::gui {

// Persian texts run right to left. Each widget that shows one gets that base direction for
// itself; the layouts that hold them keep their left-to-right order.

// Whether `text` holds a letter of the Arabic script (Persian).
bool is_persian(const QString& text);

// A button, check box, radio button, menu or message box: its text, and the parts it draws
// beside it (a check box's box, a menu's check marks), run right to left.
void set_right_to_left(QWidget& widget);

// A text area whose lines run right to left and stand against its right edge; its scroll bar
// stays on the right.
void set_right_to_left_lines(QPlainTextEdit& text);

// A label of several lines that run right to left, each against its right edge.
void set_right_to_left_lines(QLabel& label);

}  // namespace reelnest::gui
