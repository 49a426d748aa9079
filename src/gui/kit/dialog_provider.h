#pragma once

#include <QString>
#include <optional>

#include "core/base/user_interface.h"
#include "gui/kit/run_report.h"

class QWidget;

namespace reelnest::gui {

enum class MessageKind { info, warning, error };

// Every message box, question and file or folder picker of the program opens here, so tests
// answer them from a script.
class DialogProvider {
 public:
  virtual ~DialogProvider() = default;

  virtual void show_message(QWidget* parent, MessageKind kind, const QString& title,
                            const QString& text) = 0;
  virtual bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) = 0;
  // The chosen folder, or nothing when the user cancels.
  virtual std::optional<QString> choose_folder(QWidget* parent, const QString& start_folder) = 0;
  // The chosen file, or nothing when the user cancels. `filter` as QFileDialog takes it.
  virtual std::optional<QString> choose_open_file(QWidget* parent, const QString& title,
                                                  const QString& filter) = 0;
  // A question that also offers "بله برای همه" and "نه برای همه"; a plain question by default.
  virtual base::ForAllAnswer ask_yes_no_for_all(QWidget* parent, const QString& title,
                                                const QString& text) {
    return ask_yes_no(parent, title, text) ? base::ForAllAnswer::yes : base::ForAllAnswer::no;
  }
  // The box at the end of a batch; answers what the user chose. By default an error box of the
  // report's lines.
  virtual RunReportChoice show_run_report(QWidget* parent, const RunReport& report) {
    show_message(parent, MessageKind::error, report.title,
                 report.heading + QStringLiteral("\n") + report.lines.join(QStringLiteral("\n")));
    return RunReportChoice::close;
  }
};

// The real boxes and pickers.
class QtDialogProvider final : public DialogProvider {
 public:
  void show_message(QWidget* parent, MessageKind kind, const QString& title,
                    const QString& text) override;
  bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override;
  std::optional<QString> choose_folder(QWidget* parent, const QString& start_folder) override;
  std::optional<QString> choose_open_file(QWidget* parent, const QString& title,
                                          const QString& filter) override;
  base::ForAllAnswer ask_yes_no_for_all(QWidget* parent, const QString& title,
                                        const QString& text) override;
  RunReportChoice show_run_report(QWidget* parent, const RunReport& report) override;
};

}  // namespace reelnest::gui
