#include "gui/kit/text_direction.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

namespace reelnest::gui {
namespace {

constexpr QChar LEFT_TO_RIGHT_ISOLATE(0x2066);
constexpr QChar POP_DIRECTIONAL_ISOLATE(0x2069);

bool is_isolate_mark(QChar c) {
  return c.unicode() >= 0x2066 && c.unicode() <= 0x2069;
}

// A word that reads left to right: a Latin letter or a digit of its own, no Persian letter
// unless it is a path or a link, and no isolate already.
bool reads_left_to_right(QStringView word) {
  bool latin = false;
  bool persian = false;
  bool path = false;
  for (const QChar c : word) {
    if (is_isolate_mark(c)) {
      return false;
    }
    latin = latin || (c.isLetterOrNumber() && c.script() == QChar::Script_Latin) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    persian = persian || c.script() == QChar::Script_Arabic;
    path = path || c == QLatin1Char('/') || c == QLatin1Char('\\');
  }
  return (latin || path) && (!persian || path);
}

}  // namespace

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

QString isolate_latin_runs(const QString& text) {
  if (!is_persian(text)) {
    return text;
  }
  QString shown;
  shown.reserve(text.size() + 16);
  qsizetype run_start = -1;  // where the open run's first word starts in `shown`
  qsizetype run_end = -1;    // where its last word ends
  const auto close_run = [&] {
    if (run_start >= 0) {
      shown.insert(run_end, POP_DIRECTIONAL_ISOLATE);
      shown.insert(run_start, LEFT_TO_RIGHT_ISOLATE);
      run_start = -1;
    }
  };
  int depth = 0;  // isolates open where the scan is: the text inside them is placed already
  qsizetype i = 0;
  while (i < text.size()) {
    if (text[i] == QLatin1Char(' ')) {
      shown += text[i++];
      continue;
    }
    if (text[i].isSpace()) {  // a line break or a tab ends a run
      close_run();
      shown += text[i++];
      continue;
    }
    qsizetype end = i;
    while (end < text.size() && !text[end].isSpace()) {
      ++end;
    }
    const QStringView word = QStringView(text).mid(i, end - i);
    const bool inside_isolate = depth > 0;
    for (const QChar c : word) {
      depth += is_isolate_mark(c) ? (c.unicode() == 0x2069 ? -1 : 1) : 0;
    }
    if (!inside_isolate && reads_left_to_right(word)) {
      // Brackets and punctuation around the run belong to the Persian sentence.
      qsizetype first = 0;
      qsizetype last = word.size();
      while (first < last && QStringView(u"([{«\"'").contains(word[first])) {
        ++first;
      }
      while (last > first && (QStringView(u")]}»:;,!?؛،\"'").contains(word[last - 1]) ||
                              (word[last - 1] == QLatin1Char('.') &&
                               (last < 2 || word[last - 2] != QLatin1Char('.'))))) {
        --last;
      }
      if (run_start < 0) {
        run_start = shown.size() + first;
      } else if (first > 0) {
        close_run();
        run_start = shown.size() + first;
      }
      run_end = shown.size() + last;
      shown += word;
      if (last < word.size()) {
        close_run();
      }
    } else {
      close_run();
      shown += word;
    }
    i = end;
  }
  close_run();
  return shown;
}

}  // namespace reelnest::gui
