/*
 * Builds the dialog for the bot token and the channel, tests the connection with what is typed and
 * saves it. Settings are read afresh when the dialog opens and again at each test. A test lays the
 * typed values over the stored ones without saving anything, runs the check in the background and
 * shows the verdict in result_. Saving checks the token's form first, then writes the token and
 * the channel, and closes the dialog only when both writes went through.
 */
#include "gui/telegram/telegram_settings_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/settings.h"
#include "core/sharing/channel_links.h"
#include "core/store/user_settings.h"
#include "core/telegram/bot_token_store.h"
#include "core/telegram/connection_check.h"
#include "core/telegram/telegram_settings.h"
#include "gui/kit/background_task.h"
#include "gui/kit/dialog_provider.h"
#include "gui/kit/info_window.h"
#include "gui/kit/palette.h"
#include "gui/kit/text_direction.h"
#include "gui/kit/widget_kit.h"
#include "gui/kit/window_parts.h"

namespace reelnest::gui {
namespace {

// Loads the user's settings at each call instead of keeping them, so a test works from what is
// stored at that moment.
base::Settings current_settings(const base::Context& context) {
  return app::resolve_settings(store::load_user_settings(context));
}

}  // namespace

TelegramSettingsDialog::TelegramSettingsDialog(QWidget& parent, DialogProvider& dialogs,
                                               const base::Context& context)
    : QDialog(&parent), dialogs_(dialogs), context_(context) {
  setObjectName(QStringLiteral("telegram_settings_dialog"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("⚙️ تنظیمات کانال تلگرام"));
  setMinimumWidth(560);
  const base::Settings settings = current_settings(context);
  // Only the fact that a token exists is kept; it chooses the placeholder, and the entry itself
  // starts empty.
  const bool token_stored = !telegram::bot_token(context, settings).empty();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  layout->setSpacing(6);
  layout->addWidget(
      make_label(this, QStringLiteral("توکن ربات (از BotFather):"), 11, true, "#2c3e50"));
  const WidgetKit kit = configure_rounded_widgets();
  const RoundedEntry token = kit.create_rounded_entry(this, 40);
  token_ = token.entry;
  token_->setObjectName(QStringLiteral("telegram_token_entry"));
  token_->setAccessibleName(QStringLiteral("توکن ربات"));
  token_->setEchoMode(QLineEdit::Password);
  // Tokens and channel names are Latin text, so these entries run left to right among the Persian
  // labels.
  token_->setLayoutDirection(Qt::LeftToRight);
  token_->setPlaceholderText(
      token_stored ? QStringLiteral("توکن ذخیره شده است؛ برای تغییر، توکن تازه را وارد کنید")
                   : QStringLiteral("123456789:AA..."));
  layout->addWidget(token.frame);
  layout->addSpacing(6);
  layout->addWidget(make_label(this, QStringLiteral("کانال تلگرام:"), 11, true, "#2c3e50"));
  const RoundedEntry chat = kit.create_rounded_entry(this, 40);
  chat_ = chat.entry;
  chat_->setObjectName(QStringLiteral("telegram_chat_entry"));
  chat_->setAccessibleName(QStringLiteral("کانال تلگرام"));
  chat_->setLayoutDirection(Qt::LeftToRight);
  chat_->setPlaceholderText(QStringLiteral("@channelname  /  -1001234567890"));
  // Unlike the token, the stored channel is filled in, so saving without touching it writes the
  // same channel back after normalising.
  chat_->setText(QString::fromStdString(settings.telegram_chat_id));
  layout->addWidget(chat.frame);

  result_ = new QLabel(this);
  result_->setObjectName(QStringLiteral("telegram_test_result"));
  result_->setWordWrap(true);
  result_->setMinimumHeight(40);
  layout->addSpacing(6);
  layout->addWidget(result_);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  QPushButton* close_button = kit.create_rounded_button(
      this, QStringLiteral("❌ بستن"), [this] { close(); }, QStringLiteral("secondary"));
  test_ = kit.create_rounded_button(
      this, QStringLiteral("آزمایش اتصال"), [this] { test_connection(); }, QStringLiteral("info"));
  test_->setObjectName(QStringLiteral("telegram_test_button"));
  QPushButton* save_button = kit.create_rounded_button(
      this, QStringLiteral("💾 ذخیره"), [this] { save(); }, QStringLiteral("success"));
  save_button->setObjectName(QStringLiteral("telegram_save_button"));
  set_default_button(*this, *save_button);
  buttons->addStretch(1);
  buttons->addWidget(close_button);
  buttons->addWidget(test_);
  buttons->addWidget(save_button);
  buttons->addStretch(1);
  layout->addSpacing(6);
  layout->addLayout(buttons);
}

// Colours the text green for success and red for failure; the mark in front of the text is the
// caller's to add.
void TelegramSettingsDialog::show_result(bool ok, const QString& text) {
  result_->setText(isolate_latin_runs(text));
  set_label_colour(*result_, ok ? "#1e8449" : "#c0392b");
}

void TelegramSettingsDialog::test_connection() {
  const base::Settings settings = current_settings(context_);
  // Starts from the stored connection, so an empty token entry leaves the stored token in use.
  telegram::TelegramTarget target = telegram::telegram_target(context_, settings);
  const QString typed = token_->text().trimmed();
  if (!typed.isEmpty()) {
    target.connection.token = typed.toStdString();
  }
  // The channel is taken from the entry even when that is empty. It is normalised as in save(), so
  // the test checks the same id that saving would store.
  target.chat_id = telegram::normalised_chat_id(chat_->text().toStdString());
  // Disabled until the verdict comes, so a second click cannot start another check beside the
  // running one.
  test_->setEnabled(false);
  set_label_colour(*result_, colours::TEXT_FOREGROUND);
  result_->setText(QStringLiteral("⏳ در حال آزمایش اتصال به تلگرام..."));
  // The check works on its own copy of the target, because widgets may be read only on the GUI
  // thread and the entries can be edited meanwhile. The function that takes the verdict changes
  // widgets, so it has to run on the GUI thread.
  run_in_background<telegram::ConnectionVerdict>(
      *this, [target] { return telegram::check_connection(target.connection, target.chat_id); },
      [this](const telegram::ConnectionVerdict& verdict) {
        test_->setEnabled(true);
        // Only a failed test goes into the log; both outcomes are shown in the label.
        if (!verdict.ok) {
          context_.log.warning("آزمایش اتصال به تلگرام ناموفق بود: " + verdict.text);
        }
        show_result(verdict.ok, QString::fromStdString((verdict.ok ? "✅ " : "❌ ") + verdict.text));
      });
}

void TelegramSettingsDialog::save() {
  const std::string typed = token_->text().trimmed().toStdString();
  // An empty entry means the stored token is kept, so only a typed one is checked. A malformed one
  // returns here before either value is written.
  if (!typed.empty() && !telegram::is_bot_token(typed)) {
    show_result(false, QStringLiteral("❌ توکن ربات معتبر نیست؛ توکنی که BotFather داده است به شکل "
                                      "123456789:AA... است."));
    return;
  }
  try {
    // The token is written first: if that throws, the channel setting is not touched.
    if (!typed.empty()) {
      telegram::save_bot_token(context_, typed);
    }
    sharing::change_one_setting(context_, telegram::CHAT_ID_KEY,
                                telegram::normalised_chat_id(chat_->text().toStdString()));
  } catch (const std::exception& error) {
    context_.log.error(std::string("ذخیره تنظیمات کانال تلگرام ممکن نشد: ") + error.what());
    // The dialog stays open after a failure, so what was typed is still there for another try.
    dialogs_.show_message(this, MessageKind::error, QStringLiteral("خطا"),
                          QStringLiteral("ذخیره تنظیمات کانال تلگرام ممکن نشد: %1")
                              .arg(QString::fromUtf8(error.what())));
    return;
  }
  context_.log.info("تنظیمات کانال تلگرام ذخیره شد");
  // The box has this dialog as its parent, so it is shown before close(), after which the dialog
  // deletes itself.
  dialogs_.show_message(this, MessageKind::info, QStringLiteral("ذخیره شد"),
                        QStringLiteral("تنظیمات کانال تلگرام ذخیره شد ✅"));
  close();
}

TelegramSettingsDialog* edit_telegram_channel_settings(QWidget& parent, DialogProvider& dialogs,
                                                       const base::Context& context) {
  // Qt's parent owns the dialog and closing deletes it, so the returned pointer is good only while
  // the dialog is open.
  auto* dialog = new TelegramSettingsDialog(parent, dialogs, context);
  open_modal(*dialog);
  return dialog;
}

}  // namespace reelnest::gui
