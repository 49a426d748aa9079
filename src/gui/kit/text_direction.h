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

// `text` as the window shows it: in a Persian text each run of Latin words, paths, links and
// codes (words with no Persian letter, or with "/" or "\\") stands between LRI (U+2066) and PDI
// (U+2069), so that it reads left to right as one piece where it stands ("مسیر ذخیره:
// /root/Downloads", not "root/Downloads/ :مسیر ذخیره"). A text without Persian, or a run inside
// isolates already, is left as it is. For display only: the core's messages keep their text for
// the log file, the terminal and the post.
QString isolate_latin_runs(const QString& text);

}  // namespace reelnest::gui
