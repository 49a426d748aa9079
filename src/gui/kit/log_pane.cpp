/*
 * Formats messages into timestamped lines and appends them to a text widget it does not own. Both
 * overloads end in one function, which catches its own failures and prints their text to stderr,
 * so callers need no error handling.
 */
#include "gui/kit/log_pane.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "gui/kit/text_direction.h"

namespace reelnest::gui {
namespace {

void report_on_console(const char* what) {
  std::fprintf(stderr, "خطا در لاگ: %s\n", what);
}

}  // namespace

LogPane::LogPane(const base::Clock& clock) : clock_(clock) {}

void LogPane::attach(QPlainTextEdit& text_log) {
  text_log_ = &text_log;
}

void LogPane::log_message(const QString& message) {
  log_message(message.toStdString());
}

void LogPane::log_message(std::string_view message) {
  try {
    // The pointer turns null by itself when the widget is destroyed, so this covers both a pane
    // not yet attached and one already gone.
    if (!text_log_) {
      throw std::runtime_error("the operation log pane does not exist");
    }
    // Only the pane's copy of the message isolates its Latin runs; the message stays the core's.
    const QString shown = isolate_latin_runs(
        QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    const std::string line = base::format_operation_log_line(clock_.now(), shown.toStdString());
    text_log_->appendPlainText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    text_log_->verticalScrollBar()->setValue(text_log_->verticalScrollBar()->maximum());
  } catch (const std::exception& e) {
    report_on_console(e.what());
  }
}

void LogPane::clear_log() {
  if (text_log_) {
    text_log_->clear();
  }
  // Logged after the clearing, or the confirmation would be erased too.
  log_message(std::string_view("لاگ پاک شد"));
}

}  // namespace reelnest::gui
