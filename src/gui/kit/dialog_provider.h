#pragma once

#include <QString>
#include <optional>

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
};

}  // namespace reelnest::gui
