#pragma once

#include <QPointer>
#include <QString>
#include <string_view>

#include "core/base/clock.h"
#include "core/base/operation_log.h"

class QPlainTextEdit;

namespace reelnest::gui {

// The operation log: the read-only pane `text_log`.
class LogPane {
 public:
  explicit LogPane(const base::Clock& clock);

  // The pane the lines go to; until it is attached (or after it is gone) a line only reaches
  // the console.
  void attach(QPlainTextEdit& text_log);

  // Appends "[HH:MM:SS] message" and shows the end of the pane. Never fails: a failure goes to
  // the console.
  void log_message(std::string_view message);
  void log_message(const QString& message);

  // Empties the pane and writes "لاگ پاک شد".
  void clear_log();

 private:
  const base::Clock& clock_;
  QPointer<QPlainTextEdit> text_log_;
};

}  // namespace reelnest::gui
