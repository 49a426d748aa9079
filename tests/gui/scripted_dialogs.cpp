/*
 * Stands in for the real dialogs so that tests run without anyone clicking. Each call adds a
 * record to one shared list, then takes its reply from the front of the queue for its kind, so
 * replies must be queued before the action that opens the dialog. Message boxes need no reply, and
 * both pickers draw on the same queue.
 */
#include "scripted_dialogs.h"

#include <gtest/gtest.h>

namespace reelnest::gui::test {

void ScriptedDialogs::show_message(QWidget*, MessageKind kind, const QString& title,
                                   const QString& text) {
  // Indexed by the numeric value of MessageKind, so this order must follow that enum.
  static const char* const names[] = {"info", "warning", "error"};
  shown_.push_back({QString::fromLatin1(names[static_cast<int>(kind)]), title, text});
}

bool ScriptedDialogs::ask_yes_no(QWidget*, const QString& title, const QString& text) {
  // Recorded before the queue is checked, so an unexpected question still appears in shown().
  shown_.push_back({QStringLiteral("question"), title, text});
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected question: " << title.toStdString();
    return false;
  }
  const bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}

base::ForAllAnswer ScriptedDialogs::ask_yes_no_for_all(QWidget* parent, const QString& title,
                                                       const QString& text) {
  // Nothing is recorded on this path, and the plain answers are left to the base class's handling.
  if (for_all_answers_.empty()) {
    return DialogProvider::ask_yes_no_for_all(parent, title, text);
  }
  shown_.push_back({QStringLiteral("question"), title, text});
  const base::ForAllAnswer answer = for_all_answers_.front();
  for_all_answers_.pop_front();
  return answer;
}

RunReportChoice ScriptedDialogs::show_run_report(QWidget*, const RunReport& report) {
  shown_.push_back({QStringLiteral("report"), report.title, report.lines.join(QChar('\n'))});
  reports_.push_back(report);
  // An empty queue is no failure here, unlike for questions and pickers.
  if (report_choices_.empty()) {
    return RunReportChoice::close;
  }
  const RunReportChoice choice = report_choices_.front();
  report_choices_.pop_front();
  return choice;
}

std::optional<QString> ScriptedDialogs::choose_folder(QWidget*, const QString& start_folder) {
  shown_.push_back({QStringLiteral("folder"), QString(), start_folder});
  return next_pick();
}

std::optional<QString> ScriptedDialogs::choose_open_file(QWidget*, const QString& title,
                                                         const QString& filter) {
  shown_.push_back({QStringLiteral("file"), title, filter});
  return next_pick();
}

// Replies come out in the order they were queued, whether a folder or a file is asked for. A
// queued empty path is used up and returned as nullopt, just like a cancel, but without failing
// the test.
std::optional<QString> ScriptedDialogs::next_pick() {
  if (picks_.empty()) {
    ADD_FAILURE() << "unexpected picker";
    return std::nullopt;
  }
  const QString pick = picks_.front();
  picks_.pop_front();
  if (pick.isEmpty()) {
    return std::nullopt;
  }
  return pick;
}

}  // namespace reelnest::gui::test
