#pragma once

#include <QDialog>

#include "core/base/context.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace reelnest::gui {

class DialogProvider;

// "⚙️ تنظیمات کانال تلگرام": the bot's token (kept in the encrypted store and
// never shown) and the channel, with a test of the connection that runs off the GUI thread.
class TelegramSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  TelegramSettingsDialog(QWidget& parent, DialogProvider& dialogs, const base::Context& context);

  QLineEdit& token_entry() { return *token_; }
  QLineEdit& chat_entry() { return *chat_; }
  QPushButton& test_button() { return *test_; }
  QLabel& result_label() { return *result_; }

  // "آزمایش اتصال" with what is typed (the stored token when the entry is empty).
  void test_connection();
  // Stores the channel and, when one is typed, the token; says so and closes.
  void save();

 private:
  void show_result(bool ok, const QString& text);

  DialogProvider& dialogs_;
  const base::Context& context_;
  QLineEdit* token_ = nullptr;
  QLineEdit* chat_ = nullptr;
  QPushButton* test_ = nullptr;
  QLabel* result_ = nullptr;
};

TelegramSettingsDialog* edit_telegram_channel_settings(QWidget& parent, DialogProvider& dialogs,
                                                       const base::Context& context);

}  // namespace reelnest::gui
