/*
 * Tests the way from the window's fields to a finished batch run. Links, switches and the save
 * folder are set in the widgets, batch_request_of turns them into a request, and save_movies runs
 * it in the background against fake TMDB and Telegram servers. Results are read from the log pane,
 * the recorded dialogs, the shared state and the disk, so a test has to wait for the jobs before
 * it looks at them.
 */
#include "gui/batch/batch_actions.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/base/utf8_path.h"
#include "core/telegram/bot_token_store.h"
#include "gui/batch/direct_download_card.h"
#include "gui/batch/save_card.h"
#include "gui/kit/link_list.h"
#include "support/fake_bot_api.h"
#include "support/fake_tmdb.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

class BatchActionsTest : public WindowTest {};

// No link is typed in, so the run ends with a single error box. The button is checked again after
// the wait, since a run must give it back even when it fails.
TEST_F(BatchActionsTest, TheBuildButtonChecksTheLinksFirst) {
  ASSERT_TRUE(window().build_button().isEnabled());
  window().build_button().click();
  ASSERT_TRUE(wait_for_jobs());
  EXPECT_TRUE(window().build_button().isEnabled()) << "back once the run has ended";
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].title, q("خطا"));
  EXPECT_EQ(dialogs_.shown()[0].text, q("لطفاً لینکهای فیلم را وارد کنید."));
}

// Empty rows are passed over; a row without an IMDb code is marked where it stands, told in the
// log and left out; the rest is built.
TEST_F(BatchActionsTest, TheRequestLeavesOutRowsWithoutACodeAndMarksThem) {
  LinkList& links = window().link_list();
  // One row of each sort: a link with a code, an empty one, one without a code, blanks only, and a
  // bare code.
  const QStringList rows = {q("https://reelnest.example/title/tt0111161/"), QString(),
                            q("imdb.com/title/oops"), q("  "), q("tt0068646")};
  // The list already has its first row, so that one is filled in and the loop adds the others from
  // index 1.
  links.url_entries().front().entry->setText(rows[0]);
  for (qsizetype i = 1; i < rows.size(); ++i) {
    links.add_url_field().setText(rows[i]);
  }
  const batch::BatchRequest request = batch_request_of(window());
  // Five rows give four links: only the one at index 2 is dropped.
  EXPECT_EQ(request.links,
            (std::vector<std::string>{rows[0].toStdString(), "", "  ", rows[4].toStdString()}))
      << "empty rows go on to the run, which passes over them";
  // Marks follow the row's place in the window, not in the shortened request. Index 2 is told as
  // row 3 in the log, which counts from 1.
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(links.row_marked(i), i == 2) << "row " << i;
  }
  EXPECT_FALSE(links.url_entries()[2].entry->toolTip().isEmpty());
  window().show();
  // The mark is looked for in the drawn pixels, one pixel in from the left edge at half height, so
  // a border that is set but not painted would fail.
  QWidget& marked = *links.url_entries()[2].frame;
  const QImage border = marked.grab().toImage();
  EXPECT_EQ(border.pixelColor(1, border.height() / 2).name(), q("#c0392b")) << "a red border";
  EXPECT_TRUE(log_lines().join(q("\n")).contains(
      q("⚠️ ردیف 3 کد IMDb ندارد و رد شد: imdb.com/title/oops")));

  links.url_entries()[2].entry->setText(q("tt0903747"));
  batch_request_of(window());
  EXPECT_FALSE(links.row_marked(2)) << "a mended row loses its mark";
}

// The request is made anew after each click: the trailer switch changes its own member and leaves
// make_icon alone.
TEST_F(BatchActionsTest, TheRequestTakesTheSwitchesAsTheWindowShowsThem) {
  EXPECT_TRUE(batch_request_of(window()).trailer);
  EXPECT_TRUE(batch_request_of(window()).make_icon);
  find<QCheckBox>("var_trailer").click();
  EXPECT_FALSE(batch_request_of(window()).trailer);
  EXPECT_TRUE(batch_request_of(window()).make_icon);
  find<QCheckBox>("var_trailer").click();
  EXPECT_TRUE(batch_request_of(window()).trailer);
}

TEST_F(BatchActionsTest, ARunBuildsFromTheWindowAndTheDownloadsFollowItsFolder) {
  reelnest::test::FakeTmdb tmdb;
  // The settings come from the fake server and are handed to save_movies directly instead of
  // clicking the build button.
  const base::Settings settings = tmdb.settings();
  const auto target = app_.root() / "films";
  std::filesystem::create_directories(target);
  window().link_list().url_entries().front().entry->setText(
      q("https://reelnest.example/title/tt7000002/"));
  window().save_card().entry_save_path().setText(QString::fromStdString(base::utf8_of(target)));
  save_movies(window(), app_.context(), settings, state_);
  ASSERT_TRUE(wait_for_jobs());

  // Read only after the jobs have ended. This has to be an ASSERT, because the lines below
  // dereference the optional.
  ASSERT_TRUE(state_.last_movie_folder.has_value());
  EXPECT_TRUE(std::filesystem::exists(*state_.last_movie_folder / ".imdb_id"));
  EXPECT_TRUE(log_lines().join(q("\n")).contains(q("عملیات با موفقیت انجام شد.")));
  EXPECT_EQ(window().direct_download_target().destination,
            QString::fromStdString(base::utf8_of(*state_.last_movie_folder)));

  // An empty direct link is refused by the download itself.
  window().direct_download_card().download_internal_button().click();
  // The download is a job of its own and needs a second wait before its error box can be expected.
  ASSERT_TRUE(wait_for_jobs());
  ASSERT_FALSE(dialogs_.shown().empty());
  EXPECT_EQ(dialogs_.shown().back().kind, q("error"));
}

// The pane wraps the link in U+2066 and U+2069, which keep left-to-right text in order inside a
// right-to-left line. The log file must stay free of them, so that a search or a copied link meets
// the plain text.
TEST_F(BatchActionsTest, ThePaneIsolatesTheLinkWhileTheCoresRecordsKeepTheirText) {
  reelnest::test::FakeTmdb tmdb;
  const auto target = app_.root() / "films";
  std::filesystem::create_directories(target);
  window().link_list().url_entries().front().entry->setText(
      q("https://reelnest.example/title/tt7000002/"));
  window().save_card().entry_save_path().setText(QString::fromStdString(base::utf8_of(target)));
  save_movies(window(), app_.context(), tmdb.settings(), state_);
  ASSERT_TRUE(wait_for_jobs());

  EXPECT_TRUE(
      find<QPlainTextEdit>("text_log")
          .toPlainText()
          .contains(
              q("در حال پردازش لینک: \u2066https://reelnest.example/title/tt7000002/\u2069")));
  const std::string records = reelnest::test::read_text(app_.context().paths.log_file);
  // Shows first that the link's code did reach the file; otherwise the search for isolates below
  // would pass on an empty log.
  EXPECT_NE(records.find("tt7000002"), std::string::npos) << records;
  for (const char* isolate : {"\u2066", "\u2067", "\u2068", "\u2069"}) {
    EXPECT_EQ(records.find(isolate), std::string::npos) << records;
  }
}

TEST_F(BatchActionsTest, WithTheSwitchOnEachTitleBuiltIsPostedAndReportedInTheLog) {
  reelnest::test::FakeTmdb tmdb;
  reelnest::test::FakeBotApi api;
  base::Settings settings = tmdb.settings();
  settings.telegram_chat_id = "@filmchannel";
  settings.telegram_api_base = api.base_url();
  // The token is stored before the run starts; the test below leaves this step out and is refused.
  telegram::save_bot_token(app_.context(), reelnest::test::FakeBotApi::TOKEN);
  const auto target = app_.root() / "films";
  std::filesystem::create_directories(target);
  window().link_list().url_entries().front().entry->setText(
      q("https://reelnest.example/title/tt7000002/"));
  window().save_card().entry_save_path().setText(QString::fromStdString(base::utf8_of(target)));
  window().auto_post_switch().setChecked(true);
  save_movies(window(), app_.context(), settings, state_);

  const QString posted = q("📤 در کانال تلگرام ارسال شد: tt7000002 https://t.me/filmchannel/100");
  const auto logged = [&] { return log_lines().join(q("\n")).contains(posted); };
  // The line in the pane is the sign that the post went out, so the loop watches for it and gives
  // up after 500 rounds of wait_for(10).
  for (int waited = 0; waited < 5000 && !logged(); waited += 10) {
    wait_for(10);
  }
  EXPECT_TRUE(logged()) << log_lines().join(q("\n")).toStdString();
  // The bot and channel were checked before the build. The title has no image: the post text
  // alone, as the share window shows it first.
  ASSERT_EQ(api.methods(),
            (std::vector<std::string>{"getMe", "getChat", "getChatMember", "sendMessage"}));
  EXPECT_EQ(api.requests()[3].fields.at("chat_id"), "@filmchannel");
  EXPECT_NE(api.requests()[3].fields.at("text").find("#LumoraMovie"), std::string::npos);
}

// With the switch on and no token, nothing is built: the box says why, before the first title.
TEST_F(BatchActionsTest, WithTheSwitchOnARefusedBotStopsTheRunBeforeAnyTitle) {
  // Set up like the test above except that no bot token is saved.
  reelnest::test::FakeTmdb tmdb;
  reelnest::test::FakeBotApi api;
  base::Settings settings = tmdb.settings();
  settings.telegram_chat_id = "@filmchannel";
  settings.telegram_api_base = api.base_url();
  const auto target = app_.root() / "films";
  std::filesystem::create_directories(target);
  window().link_list().url_entries().front().entry->setText(
      q("https://reelnest.example/title/tt7000002/"));
  window().save_card().entry_save_path().setText(QString::fromStdString(base::utf8_of(target)));
  window().auto_post_switch().setChecked(true);
  save_movies(window(), app_.context(), settings, state_);
  ASSERT_TRUE(wait_for_jobs());

  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].title, q("ارسال خودکار به کانال تلگرام"));
  EXPECT_TRUE(dialogs_.shown()[0].text.contains(q("هیچ عنوانی ساخته نشد")))
      << dialogs_.shown()[0].text.toStdString();
  EXPECT_TRUE(dialogs_.shown()[0].text.contains(q("توکن ربات تلگرام تنظیم نشده است")));
  // The target folder was created empty, so a title begun before the refusal would show here.
  EXPECT_TRUE(std::filesystem::is_empty(target));
  // A missing token is found without asking the Telegram server at all.
  EXPECT_TRUE(api.requests().empty());
  // The refusal also goes to the log file as an error, not only into the box.
  EXPECT_NE(reelnest::test::read_text(app_.context().paths.log_file)
                .find(" - ERROR - ارسال به کانال تلگرام ممکن نیست"),
            std::string::npos);
}

}  // namespace
}  // namespace reelnest::gui::test
