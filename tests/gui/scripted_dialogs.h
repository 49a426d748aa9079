#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "gui/kit/dialog_provider.h"

namespace reelnest::gui::test {

// Answers the window's boxes and pickers from queues and records every one opened. A picker or
// question with nothing queued fails the test and cancels (or answers no).
class ScriptedDialogs final : public DialogProvider {
 public:
  struct Shown {
    QString kind;  // "info", "warning", "error", "question", "folder", "file", "report"
    QString title;
    QString text;  // the message, or the picker's start folder or filter
  };

  void answer_next(bool yes) { answers_.push_back(yes); }
  // The next question that may be answered for all gets `answer`; without one queued it takes a
  // plain answer from answer_next.
  void answer_next_for_all(base::ForAllAnswer answer) { for_all_answers_.push_back(answer); }
  // What the next end-of-batch report is answered with (closed when nothing is queued).
  void choose_next_in_report(RunReportChoice choice) { report_choices_.push_back(choice); }
  // The reports shown, in order.
  const std::vector<RunReport>& reports() const { return reports_; }
  // The next picker returns `path`; an empty path cancels it.
  void pick_next(const QString& path) { picks_.push_back(path); }

  const std::vector<Shown>& shown() const { return shown_; }

  void show_message(QWidget* parent, MessageKind kind, const QString& title,
                    const QString& text) override;
  bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override;
  std::optional<QString> choose_folder(QWidget* parent, const QString& start_folder) override;
  std::optional<QString> choose_open_file(QWidget* parent, const QString& title,
                                          const QString& filter) override;
  base::ForAllAnswer ask_yes_no_for_all(QWidget* parent, const QString& title,
                                        const QString& text) override;
  RunReportChoice show_run_report(QWidget* parent, const RunReport& report) override;

 private:
  std::optional<QString> next_pick();

  std::deque<bool> answers_;
  std::deque<QString> picks_;
  std::vector<Shown> shown_;
  std::deque<base::ForAllAnswer> for_all_answers_;
  std::deque<RunReportChoice> report_choices_;
  std::vector<RunReport> reports_;
};

}  // namespace reelnest::gui::test
