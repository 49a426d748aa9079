#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <string_view>

#include "core/base/clock.h"
#include "core/base/operation_log.h"

class QPlainTextEdit;

namespace reelnest::gui {

// The operation log: the read-only pane `text_log` and the line counter of the program run.
class LogPane {
 public:
  LogPane(const base::Clock& clock, std::function<void()> process_idle_tasks);

  // The pane the lines go to; until it is attached (or after it is gone) a line only reaches
  // the console.
  void attach(QPlainTextEdit& text_log);

  // Appends "[HH:MM:SS] message" and shows the end of the pane. Every third call of the run
  // processes the pending idle tasks. Never fails: a failure goes to the console.
  void log_message(std::string_view message);
  void log_message(const QString& message);

  // Empties the pane and writes "لاگ پاک شد"; the counter goes on.
  void clear_log();

  std::uint64_t line_count() const { return counter_.count(); }

 private:
  const base::Clock& clock_;
  std::function<void()> process_idle_tasks_;
  QPointer<QPlainTextEdit> text_log_;
  base::OperationLogCounter counter_;
};

}  // namespace reelnest::gui
