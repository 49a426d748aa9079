#pragma once

#include <QDialog>
#include <QString>

#include "core/app/app_state.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace reelnest::gui {

class DialogProvider;
class TelegramPosting;

// The post text of the last title built, with one-click status lines, editing, copy-all, the
// title folder and posting to the Telegram channel (with a live count of the caption against
// Telegram's limit). Modal for the whole application while open; deletes itself when closed.
class ShareWindow : public QDialog {
  Q_OBJECT

 public:
  // Without `telegram` the send button stays disabled.
  ShareWindow(QWidget& parent, DialogProvider& dialogs, const app::AppState& state,
              TelegramPosting* telegram = nullptr);

  // Stores the status line and rebuilds the text.
  void set_status(const QString& status);
  // Replaces the text (edits included) with the post built from the last title and the status.
  void update_display_text();
  // The text as shown, edits included, onto the clipboard.
  void copy_to_clipboard_wrapper();
  // Opens the title folder, once the title's first poster was saved.
  void share_to_whatsapp();

  // Posts the text as shown with the title's poster and info poster, off the GUI thread; asks
  // first when the channel has the title already.
  void send_to_telegram();

  QPlainTextEdit& text_area() { return *text_; }
  QLabel& caption_counter() { return *counter_; }
  QLabel& send_status() { return *send_status_; }
  QPushButton& send_button() { return *send_; }

 private:
  QWidget* build_status_area(QWidget* parent);
  QWidget* build_action_row(QWidget* parent);
  QWidget* build_telegram_row(QWidget* parent);
  void update_counter();
  void show_send_status(const QString& text, const char* colour);

  DialogProvider& dialogs_;
  const app::AppState& state_;
  QString status_message_;
  QString post_text_;   // the post exactly as formatted
  QString shown_text_;  // what the text area made of it
  QPlainTextEdit* text_ = nullptr;
  TelegramPosting* telegram_;
  QPushButton* send_ = nullptr;
  QLabel* counter_ = nullptr;
  QLabel* send_status_ = nullptr;
};

// Opens the share window, or says that no title was built yet and returns null.
ShareWindow* show_movie_info_window(QWidget& parent, DialogProvider& dialogs,
                                    const app::AppState& state,
                                    TelegramPosting* telegram = nullptr);

}  // namespace reelnest::gui
