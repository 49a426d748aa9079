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
    QString kind;  // "info", "warning", "error", "question", "folder", "file"
    QString title;
    QString text;  // the message, or the picker's start folder or filter
  };

  void answer_next(bool yes) { answers_.push_back(yes); }
  // The next picker returns `path`; an empty path cancels it.
  void pick_next(const QString& path) { picks_.push_back(path); }

  const std::vector<Shown>& shown() const { return shown_; }

  void show_message(QWidget* parent, MessageKind kind, const QString& title,
                    const QString& text) override;
  bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override;
  std::optional<QString> choose_folder(QWidget* parent, const QString& start_folder) override;
  std::optional<QString> choose_open_file(QWidget* parent, const QString& title,
                                          const QString& filter) override;

 private:
  std::optional<QString> next_pick();

  std::deque<bool> answers_;
  std::deque<QString> picks_;
  std::vector<Shown> shown_;
};

}  // namespace reelnest::gui::test
