/*
 * Stands in for the user in tests: each box or picker is recorded in shown_, then answered at once
 * from a queue. Questions take from answers_, while folder and file pickers share picks_, so picks
 * must be queued in the order the pickers open.
 */
#include "scripted_dialogs.h"

#include <gtest/gtest.h>

namespace reelnest::gui::test {

void ScriptedDialogs::show_message(QWidget*, MessageKind kind, const QString& title,
                                   const QString& text) {
  // Indexed by the value of MessageKind, so the names must keep the order of that enum; value 1
  // gives "warning".
  static const char* const names[] = {"info", "warning", "error"};
  shown_.push_back({QString::fromLatin1(names[static_cast<int>(kind)]), title, text});
}

bool ScriptedDialogs::ask_yes_no(QWidget*, const QString& title, const QString& text) {
  shown_.push_back({QStringLiteral("question"), title, text});
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected question: " << title.toStdString();
    return false;
  }
  const bool yes = answers_.front();
  answers_.pop_front();
  return yes;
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

std::optional<QString> ScriptedDialogs::next_pick() {
  if (picks_.empty()) {
    ADD_FAILURE() << "unexpected picker";
    return std::nullopt;
  }
  const QString pick = picks_.front();
  picks_.pop_front();
  // An empty pick is a planned cancel: it is used up and returns no value without failing the
  // test, unlike an empty queue.
  if (pick.isEmpty()) {
    return std::nullopt;
  }
  return pick;
}

}  // namespace reelnest::gui::test
