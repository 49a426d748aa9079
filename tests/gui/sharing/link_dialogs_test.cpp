/*
 * Checks the small dialogs that edit the Telegram channel link and the WhatsApp group link. Each
 * test opens a dialog on the fixture's link state, types into its entry and leaves by a button or
 * a key. The outcome is then read in up to three places: the links in memory, the settings file on
 * disk and the recorded message boxes. Closed dialogs are destroyed by a deferred delete, which
 * the tests deliver themselves before checking that the dialog is gone.
 */
#include "gui/sharing/link_dialogs.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/sharing/social_post.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

class LinkDialogsTest : public WindowTest {
 protected:
  store::Json settings_file() {
    return store::Json::parse(
        reelnest::test::read_text(app_.app_data_dir() / "user_settings.json"));
  }
  // Works for either link dialog, since both use the same object names. The click runs its handler
  // before returning, so results can be checked straight after.
  void save(QDialog& dialog, const QString& text) {
    dialog.findChild<QLineEdit*>(QStringLiteral("link_entry"))->setText(text);
    dialog.findChild<QPushButton*>(QStringLiteral("save_button"))->click();
  }
};

TEST_F(LinkDialogsTest, SavingStoresTheTrimmedLinkAndKeepsOtherSettings) {
  std::filesystem::create_directories(app_.app_data_dir());
  // Two settings the dialog does not edit are put in the file first; they show that saving changes
  // one key and keeps the rest.
  reelnest::test::write_text(
      app_.app_data_dir() / "user_settings.json",
      "{\"proxy\": \"socks5://127.0.0.1:1\", \"show_telegram_link\": false}");
  state_.links.telegram_channel_link = "https://t.me/old";
  QDialog* dialog = edit_telegram_channel_link(window(), dialogs_, app_.context(), state_.links);
  EXPECT_EQ(dialog->windowTitle(), q("ویرایش لینک کانال تلگرام"));
  EXPECT_EQ(dialog->size(), QSize(520, 160));
  EXPECT_EQ(dialog->findChild<QLabel*>()->text(),
            q("لینک کانال تلگرام (\u2066https://t.me/...\u2069):"));
  EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("link_entry"))->text(),
            QStringLiteral("https://t.me/old"));
  // A QPointer turns null when its object is destroyed, so it can be tested after the dialog is
  // gone, when the plain pointer would dangle.
  QPointer<QDialog> open(dialog);
  save(*dialog, QStringLiteral("   https://t.me/new_channel \t"));
  EXPECT_EQ(state_.links.telegram_channel_link, "https://t.me/new_channel");
  const store::Json stored = settings_file();
  EXPECT_EQ(stored["telegram_channel_link"], "https://t.me/new_channel");
  EXPECT_EQ(stored["proxy"], "socks5://127.0.0.1:1");
  EXPECT_EQ(stored["show_telegram_link"], false);
  // ASSERT rather than EXPECT, because the next lines index the first record.
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].title, q("ذخیره شد"));
  EXPECT_EQ(dialogs_.shown()[0].text, q("لینک کانال تلگرام ذخیره شد ✅"));
  // Deferred deletes wait for an event loop, and none is running in the test body, so they are
  // sent by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(open.isNull()) << "saving closes the dialog";
}

TEST_F(LinkDialogsTest, AnEmptyLinkHidesItsBlockAndCloseSavesNothing) {
  state_.links.telegram_channel_link = "https://t.me/reelnest_channel";
  state_.links.whatsapp_group_link = "https://chat.whatsapp.com/Group";
  state_.last_movie_info =
      store::Json::parse(R"({"info_dict": {"🎬 نام فیلم": "فیلم"}, "media_type": "movie"})");
  QDialog* whatsapp = edit_whatsapp_group_link(window(), dialogs_, app_.context(), state_.links);
  EXPECT_EQ(whatsapp->findChild<QLabel*>()->text(),
            q("لینک گروه واتساپ (\u2066https://chat.whatsapp.com/...\u2069):"));
  // Typed but not saved: neither the link in memory nor the disk may see this "x".
  whatsapp->findChild<QLineEdit*>(QStringLiteral("link_entry"))->setText(QStringLiteral("x"));
  whatsapp->findChild<QPushButton*>(QStringLiteral("close_button"))->click();
  EXPECT_EQ(state_.links.whatsapp_group_link, "https://chat.whatsapp.com/Group");
  // No settings file existed before, so its absence proves that closing wrote nothing.
  EXPECT_FALSE(std::filesystem::exists(app_.app_data_dir() / "user_settings.json"));

  // Two blanks are trimmed to an empty string, which is stored as the new value and not refused.
  save(*edit_telegram_channel_link(window(), dialogs_, app_.context(), state_.links), "  ");
  EXPECT_EQ(settings_file()["telegram_channel_link"], "");
  const std::string post =
      sharing::format_last_movie_for_social(state_.last_movie_info, state_.links);
  // The title holds no links itself, so any "t.me" in the post could come only from the channel
  // link. The WhatsApp link must remain, which shows that each block is hidden separately.
  EXPECT_EQ(post.find("t.me"), std::string::npos);
  EXPECT_NE(post.find("https://chat.whatsapp.com/Group"), std::string::npos);
}

// Delivers the key directly to the widget, so the test does not depend on keyboard focus. A key
// the entry leaves unhandled, such as Esc, is passed on by Qt to its parent.
void press(QWidget& target, Qt::Key key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &event);
}

TEST_F(LinkDialogsTest, EnterInTheEntrySavesWhatIsTypedAndEscCancels) {
  state_.links.telegram_channel_link = "https://t.me/old";
  QPointer<QDialog> dialog =
      edit_telegram_channel_link(window(), dialogs_, app_.context(), state_.links);
  auto* entry = dialog->findChild<QLineEdit*>(QStringLiteral("link_entry"));
  entry->setText(QStringLiteral("https://t.me/typed"));
  press(*entry, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull()) << "Esc closes the dialog";
  EXPECT_EQ(state_.links.telegram_channel_link, "https://t.me/old") << "and saves nothing";

  dialog = edit_telegram_channel_link(window(), dialogs_, app_.context(), state_.links);
  // Looked up again because the first entry was destroyed with its dialog.
  entry = dialog->findChild<QLineEdit*>(QStringLiteral("link_entry"));
  entry->setText(QStringLiteral("https://t.me/typed"));
  press(*entry, Qt::Key_Return);
  EXPECT_EQ(state_.links.telegram_channel_link, "https://t.me/typed");
  // One box in total: Esc showed none, and Enter saved exactly once.
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text, q("لینک کانال تلگرام ذخیره شد ✅"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
}

}  // namespace
}  // namespace reelnest::gui::test
