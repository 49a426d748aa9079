#pragma once

#include <QDialog>
#include <QString>

#include "core/app/app_state.h"

class QPlainTextEdit;

namespace reelnest::gui {

class DialogProvider;

// The post text of the last title built, with one-click status lines, editing, copy-all and the
// title folder. Modal for the whole application while open; deletes itself when closed.
class ShareWindow : public QDialog {
  Q_OBJECT

 public:
  ShareWindow(QWidget& parent, DialogProvider& dialogs, const app::AppState& state);

  // Stores the status line and rebuilds the text.
  void set_status(const QString& status);
  // Replaces the text (edits included) with the post built from the last title and the status.
  void update_display_text();
  // The text as shown, edits included, onto the clipboard.
  void copy_to_clipboard_wrapper();
  // Opens the title folder, once the title's first poster was saved.
  void share_to_whatsapp();

  QPlainTextEdit& text_area() { return *text_; }

 private:
  QWidget* build_status_area(QWidget* parent);
  QWidget* build_action_row(QWidget* parent);

  DialogProvider& dialogs_;
  const app::AppState& state_;
  QString status_message_;
  QPlainTextEdit* text_ = nullptr;
};

// Opens the share window, or says that no title was built yet and returns null.
ShareWindow* show_movie_info_window(QWidget& parent, DialogProvider& dialogs,
                                    const app::AppState& state);

}  // namespace reelnest::gui
