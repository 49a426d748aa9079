/*
 * Exercises the share window, the channel settings dialog and the automatic posting switch against
 * a local fake of the Telegram Bot API. The fixture writes the fake's address into the user
 * settings, so the program's own code sends its requests there. A post needs a saved token and a
 * last built title in state_ before the button is pressed. Requests finish while the event loop
 * runs, and the pressed button is enabled again at the end, which is what the tests wait for.
 * After that they compare the status text with the requests the fake recorded.
 */
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "core/batch/title_markers.h"
#include "core/store/json_text.h"
#include "core/store/user_settings.h"
#include "core/telegram/bot_token_store.h"
#include "gui/sharing/share_window.h"
#include "gui/telegram/telegram_posting.h"
#include "gui/telegram/telegram_settings_dialog.h"
#include "support/fake_bot_api.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

// The colour a label's text has now, from the theme's rules for its role.
QString text_colour(QLabel& label) {
  // A style sheet reaches the palette only when the widget is polished, which otherwise may not
  // happen before it is first shown.
  label.ensurePolished();
  return label.palette().color(QPalette::WindowText).name();
}

class TelegramWindowsTest : public WindowTest {
 protected:
  // The base class has already built the main window when this body runs, so these settings did
  // not exist at its construction. The member api_ is ready by then, so its address is known.
  TelegramWindowsTest() {
    reelnest::test::write_text(
        app_.context().paths.user_settings_file,
        store::Json{{"telegram_chat_id", "@filmchannel"}, {"telegram_api_base", api_.base_url()}}
            .dump());
  }

  // The last title built, with its poster, info poster and markers in its folder.
  void give_built_title() {
    const auto folder = app_.root() / "films" / "The Matrix - ماتریکس";
    std::filesystem::create_directories(folder);
    batch::write_title_markers(folder, "tt0133093", "sub");
    reelnest::test::write_text(folder / "The Matrix_1.jpg", "poster bytes");
    reelnest::test::write_text(folder / "composite_The Matrix_1.jpg", "info poster bytes");
    // The two paths are added after parsing because they depend on this test's own directory.
    state_.last_movie_info = store::Json::parse(R"({
      "info_dict": {"عنوان": "ماتریکس", "سال": "1999"}, "summary": "نئو بیدار میشود.",
      "credits_data": null, "media_type": "movie", "mode": "sub", "number_of_seasons": null,
      "title_en": "The Matrix"})");
    (*state_.last_movie_info)["poster_path"] = (folder / "The Matrix_1.jpg").string();
    (*state_.last_movie_info)["poster_folder"] = folder.string();
  }

  ShareWindow& open_share_window() {
    // The title must be given first. A null result is thrown, because the ASSERT macros work only
    // in functions that return void; GoogleTest reports the exception as a failure.
    ShareWindow* share = show_movie_info_window(window(), dialogs_, state_, &window().telegram());
    if (share == nullptr) {
      throw std::runtime_error("no share window");
    }
    return *share;
  }

  // Answers with success unless a refusal is queued for the method, and keeps each request for the
  // checks.
  reelnest::test::FakeBotApi api_;
};

TEST_F(TelegramWindowsTest, TheCounterCountsAsTelegramAndTurnsRedPastTheCaptionLimit) {
  give_built_title();
  ShareWindow& share = open_share_window();
  share.text_area().setPlainText(q("فیلم 🎬"));  // 4 letters, a space and an emoji of two units
  // The digits are Persian, and the isolates U+2066 and U+2069 keep the count before the limit
  // within right-to-left text.
  EXPECT_EQ(share.caption_counter().text(), q("\u2066۷ / ۱۰۲۴\u2069"));
  EXPECT_EQ(text_colour(share.caption_counter()), QStringLiteral("#2c3e50"));
  // 1025 is the shortest length past the limit of 1024.
  share.text_area().setPlainText(QString(1025, QLatin1Char('a')));
  EXPECT_EQ(share.caption_counter().text(), q("\u2066۱۰۲۵ / ۱۰۲۴\u2069"));
  EXPECT_EQ(text_colour(share.caption_counter()), QStringLiteral("#c0392b"));
  // Without images the text goes as a message, whose limit is 4096.
  (*state_.last_movie_info).erase("poster_path");
  // Changing state_ tells the window nothing, so the text is set again to have the counter worked
  // out anew. The same 1025 characters are now within the limit and the colour goes back to
  // normal.
  share.text_area().setPlainText(QString(1025, QLatin1Char('a')));
  EXPECT_EQ(share.caption_counter().text(), q("\u2066۱۰۲۵ / ۴۰۹۶\u2069"));
  EXPECT_EQ(text_colour(share.caption_counter()), QStringLiteral("#2c3e50"));
}

TEST_F(TelegramWindowsTest, SendPostsTheTextAsShownAndAsksBeforeASecondPost) {
  telegram::save_bot_token(app_.context(), reelnest::test::FakeBotApi::TOKEN);
  give_built_title();
  ShareWindow& share = open_share_window();
  // This text differs from the one made for the title, so the caption below proves that the edited
  // text is what gets sent.
  share.text_area().setPlainText(q("متن ویرایش شده 🍿"));
  share.send_button().click();
  // The click only starts the post and returns. The result arrives later through the event loop.
  EXPECT_FALSE(share.send_button().isEnabled()) << "one post at a time";
  ASSERT_TRUE(wait_until([&] { return share.send_button().isEnabled(); }));
  // The link is made of the channel name without its @ and the message number, 100, from the
  // fake's answer.
  EXPECT_EQ(share.send_status().text(),
            q("✅ در کانال ارسال شد: <a href=\"https://t.me/filmchannel/100\">"
              "https://t.me/filmchannel/100</a>"));
  const auto requests = api_.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "sendMediaGroup");
  // The media field is itself JSON text, an array with one item per picture. The caption is on the
  // first item.
  EXPECT_EQ(store::Json::parse(requests[0].fields.at("media"))[0]["caption"],
            "متن ویرایش شده 🍿");
  // The two files were written with different contents, so swapped pictures would be noticed.
  EXPECT_EQ(requests[0].files.at("poster").bytes, "poster bytes");
  EXPECT_EQ(requests[0].files.at("info_poster").bytes, "info poster bytes");

  // The channel has it now: a second press asks, and "no" sends nothing.
  dialogs_.answer_next(false);
  share.send_button().click();
  // A count of one also shows that the first post asked nothing.
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].kind, QStringLiteral("question"));
  EXPECT_EQ(dialogs_.shown()[0].text,
            q("این عنوان قبلاً در کانال ارسال شده است. دوباره ارسال شود؟"));
  // When nothing is sent there is no event to wait for, so a fixed time gives an unwanted request
  // the chance to arrive.
  wait_for(100);
  EXPECT_EQ(api_.requests().size(), 1u);
}

TEST_F(TelegramWindowsTest, ARefusalShowsItsPersianTextOnTheStatusLine) {
  telegram::save_bot_token(app_.context(), reelnest::test::FakeBotApi::TOKEN);
  // A queued refusal is used up by the next call of that method.
  api_.queue_refusal("sendMediaGroup", 400, "Bad Request: chat not found");
  give_built_title();
  ShareWindow& share = open_share_window();
  share.send_button().click();
  ASSERT_TRUE(wait_until([&] { return share.send_button().isEnabled(); }));
  EXPECT_TRUE(share.send_status().text().startsWith(q("❌ کانال پیدا نشد")))
      << share.send_status().text().toStdString();
  EXPECT_EQ(text_colour(share.send_status()), QStringLiteral("#c0392b"));

  // Without a token nothing is sent and the status line says where to set it.
  std::filesystem::remove(app_.app_data_dir() / telegram::BOT_TOKEN_FILE);
  // The token is looked up at each press, so removing its file works on the open window. This
  // message is there as soon as click() returns, hence no wait.
  share.send_button().click();
  EXPECT_TRUE(share.send_status().text().contains(q("تنظیمات کانال تلگرام")));
  // The one request is the refused post from before.
  EXPECT_EQ(api_.requests().size(), 1u);
}

TEST_F(TelegramWindowsTest, TheSettingsDialogTestsWhatIsTypedAndStoresTheTokenEncrypted) {
  TelegramSettingsDialog* dialog =
      edit_telegram_channel_settings(window(), dialogs_, app_.context());
  EXPECT_EQ(dialog->chat_entry().text(), QStringLiteral("@filmchannel"));
  EXPECT_EQ(dialog->token_entry().echoMode(), QLineEdit::Password);
  dialog->token_entry().setText(QString::fromLatin1(reelnest::test::FakeBotApi::TOKEN));
  // Nothing has been saved yet, so the test can only be using the token typed in the field.
  dialog->test_button().click();
  EXPECT_FALSE(dialog->test_button().isEnabled());
  ASSERT_TRUE(wait_until([&] { return dialog->test_button().isEnabled(); }));
  EXPECT_EQ(dialog->result_label().text(),
            q("✅ ربات \u2066\u200E@reelnest_test_bot\u2069 به کانال «کانال فیلم» دسترسی دارد"));
  // The order matters: getMe checks the token, getChat finds the channel, and getChatMember looks
  // up the bot's place in it.
  EXPECT_EQ(api_.methods(), (std::vector<std::string>{"getMe", "getChat", "getChatMember"}));

  // A channel may be typed as a t.me link; the settings must then hold it as @otherchannel.
  dialog->chat_entry().setText(QStringLiteral("https://t.me/otherchannel"));
  dialog->token_entry().setText(QStringLiteral("not a token"));
  find<QPushButton>("share_button");  // the main window stays usable
  dialog->findChild<QPushButton*>(QStringLiteral("telegram_save_button"))->click();
  EXPECT_TRUE(dialog->result_label().text().contains(q("توکن ربات معتبر نیست")));
  dialog->token_entry().setText(QString::fromLatin1(reelnest::test::FakeBotApi::TOKEN));
  dialog->findChild<QPushButton*>(QStringLiteral("telegram_save_button"))->click();
  // One box in all: the save with the malformed token was reported on the result label and not in
  // a dialog.
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text, q("تنظیمات کانال تلگرام ذخیره شد ✅"));
  const std::string settings = reelnest::test::read_text(app_.context().paths.user_settings_file);
  EXPECT_NE(settings.find("\"telegram_chat_id\": \"@otherchannel\""), std::string::npos);
  // The token must stay out of the settings file, yet load_bot_token() has to give it back
  // unchanged.
  EXPECT_EQ(settings.find("AAHfake"), std::string::npos);
  EXPECT_EQ(telegram::load_bot_token(app_.context()), reelnest::test::FakeBotApi::TOKEN);
}

TEST_F(TelegramWindowsTest, TheAutomaticPostingSwitchIsOffAtFirstAndRemembered) {
  QCheckBox& automatic = find<QCheckBox>("auto_post_switch");
  EXPECT_EQ(automatic.text(), q("ارسال خودکار به کانال تلگرام"));
  EXPECT_FALSE(automatic.isChecked());
  // Toggling the switch saves at once, with no separate save step.
  automatic.setChecked(true);
  EXPECT_EQ(store::load_user_settings(app_.context())["telegram_auto_post"], true);
  // Saving one setting has to keep the others that are already in the file.
  EXPECT_EQ(store::load_user_settings(app_.context())["telegram_chat_id"], "@filmchannel");
  // A second window on the same data directory has to take its switch from the saved setting.
  MainWindow again(app_.context(), state_, dialogs_);
  EXPECT_TRUE(again.auto_post_enabled());
}

TEST_F(TelegramWindowsTest, TheConnectionTestNamesTheCheckThatFailed) {
  // Each case lets the checks before it succeed and fails one. The first and last share the same
  // code and description, so only the method can tell a wrong token from another refusal.
  const struct {
    const char* method;
    int code;
    const char* description;
    const char* named;  // the check the result names
  } cases[] = {
      {"getMe", 401, "Unauthorized", "(getMe)"},
      {"getChat", 400, "Bad Request: chat not found", "(getChat)"},
      {"getChatMember", 401, "Unauthorized", "(getChatMember)"},
  };
  for (const auto& c : cases) {
    api_.queue_refusal(c.method, c.code, c.description);
    TelegramSettingsDialog* dialog =
        edit_telegram_channel_settings(window(), dialogs_, app_.context());
    dialog->token_entry().setText(QString::fromLatin1(reelnest::test::FakeBotApi::TOKEN));
    dialog->test_button().click();
    ASSERT_TRUE(wait_until([&] { return dialog->test_button().isEnabled(); })) << c.method;
    // Isolates around Latin runs could split the text being looked for, so they are taken out
    // first.
    const QString result = without_isolates(dialog->result_label().text());
    EXPECT_TRUE(result.startsWith(q("❌"))) << result.toStdString();
    EXPECT_TRUE(result.contains(QString::fromLatin1(c.named))) << result.toStdString();
    // Only a getMe that Telegram refused says the token is wrong.
    EXPECT_EQ(result.contains(q("توکن ربات نادرست است")), std::string_view(c.method) == "getMe")
        << result.toStdString();
    dialog->close();
  }
  // The log must record the failed tests without giving away the token.
  const std::string log = reelnest::test::read_text(app_.context().paths.log_file);
  EXPECT_NE(log.find(" - WARNING - آزمایش اتصال به تلگرام ناموفق بود: "), std::string::npos) << log;
  EXPECT_EQ(log.find("AAHfake"), std::string::npos);
}

TEST_F(TelegramWindowsTest, EnterInTheSettingsSavesAndEscClosesWithoutSaving) {
  // A key that the line edit does not handle is passed on to its parents, so pressing it in the
  // field also tests the dialog.
  const auto press = [](QWidget& target, Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &event);
  };
  QPointer<TelegramSettingsDialog> dialog =
      edit_telegram_channel_settings(window(), dialogs_, app_.context());
  dialog->chat_entry().setText(QStringLiteral("@typedchannel"));
  press(dialog->chat_entry(), Qt::Key_Escape);
  // Closing only schedules the deletion; it is carried out here, before the pointer is read.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull()) << "Esc closes the dialog";
  EXPECT_EQ(reelnest::test::read_text(app_.context().paths.user_settings_file).find("typed"),
            std::string::npos)
      << "and saves nothing";

  dialog = edit_telegram_channel_settings(window(), dialogs_, app_.context());
  dialog->chat_entry().setText(QStringLiteral("@typedchannel"));
  press(dialog->chat_entry(), Qt::Key_Return);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text, q("تنظیمات کانال تلگرام ذخیره شد ✅"));
  EXPECT_NE(reelnest::test::read_text(app_.context().paths.user_settings_file)
                .find("\"telegram_chat_id\": \"@typedchannel\""),
            std::string::npos);
  EXPECT_TRUE(api_.methods().empty()) << "Enter saves; it does not run the test";
}

}  // namespace
}  // namespace reelnest::gui::test
