/*
 * Posts finished titles to a fake Telegram API, from the history window and from the offer made at
 * the start, and checks the requests, the boxes and the posted record. The fixture writes the
 * history file and points the settings at the fake servers; built() then adds title folders to the
 * index that posting looks them up in. Posting runs as jobs, so results are read only after
 * wait_for_jobs(). Answers to questions are queued before the step that asks.
 */
#include "gui/store/history_post.h"

#include <QListWidget>
#include <QPushButton>

#include "core/batch/imdb_index.h"
#include "core/batch/title_markers.h"
#include "core/telegram/posted_record.h"
#include "gui/store/history_window.h"
#include "gui/telegram/pending_posts_offer.h"
#include "gui/telegram/telegram_posting.h"
#include "support/fake_bot_api.h"
#include "support/fake_tmdb.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

// The same code as the first title in the fixture's history file, so the folders made by built()
// belong to row 0.
constexpr const char* MATRIX = "tt0133093";

class HistoryPostTest : public WindowTest {
 protected:
  HistoryPostTest() : settings_(tmdb_.settings()) {
    settings_.telegram_api_base = api_.base_url();
    settings_.telegram_chat_id = "@filmchannel";
    settings_.telegram_bot_token = reelnest::test::FakeBotApi::TOKEN;
    // The tests select by row: 0 is the Matrix, 1 the Goonies. The Goonies never get a folder.
    reelnest::test::write_text(app_.app_data_dir() / "film_history.json", R"([
      {"title_fa": "ماتریکس", "title_en": "The Matrix", "imdb_code": "tt0133093", "year": "1999",
       "date": "2026-03-14 15:09:26"},
      {"title_fa": "گونی‌ها", "title_en": "The Goonies", "imdb_code": "tt0089218", "year": "1985",
       "date": "2026-03-13 10:00:00"}])");
  }

  // A finished title folder of the Matrix built as `mode`, listed in the duplicate index.
  std::filesystem::path built(const std::string& name, const std::string& mode,
                              const std::string& poster_bytes) {
    // Each call needs its own name; a repeated one would write into the earlier folder.
    const auto folder = app_.root() / "films" / name;
    std::filesystem::create_directories(folder);
    batch::write_title_markers(folder, MATRIX, mode);
    reelnest::test::write_text(folder / "The Matrix_1.jpg", poster_bytes);
    // These bytes differ from the poster's, so a test can tell which of the two pictures was sent
    // as the poster.
    reelnest::test::write_text(folder / "composite_The Matrix_1.jpg", "info poster bytes");
    batch::write_completion_marker(folder, {});
    // The order of these calls matters to the tests: the folder added last for a mode counts as
    // its newest.
    batch::add_imdb_to_index(app_.context(), MATRIX, folder, mode);
    return folder;
  }

  // Opens the history with posting for `mode`, selects `row` and presses "ارسال به کانال".
  void post_row(int row, const std::string& mode) {
    HistoryWindow* history = show_history_window(
        {window(), dialogs_, app_.context(), window().link_list(),
         HistoryPosting{window().jobs(), window().telegram(), settings_, state_.links, mode}});
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_NE(history, nullptr);
    history->list().setCurrentRow(row);
    auto* button = history->findChild<QPushButton*>(QStringLiteral("post_to_channel_button"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), q("📤 ارسال به کانال"));
    button->click();
    // The request and the closing box come from the job, so callers can check both as soon as this
    // helper returns.
    EXPECT_TRUE(wait_for_jobs());
    EXPECT_NE(window().findChild<HistoryWindow*>(), nullptr);  // the window stays open
    history->close();
  }

  // Keeps the requests whose method starts with "send", such as sendMediaGroup, and leaves out
  // other calls. The list covers the whole test, not just the last post.
  std::vector<reelnest::test::BotApiRequest> sends() const {
    std::vector<reelnest::test::BotApiRequest> sent;
    for (const auto& request : api_.requests()) {
      if (request.method.starts_with("send")) {
        sent.push_back(request);
      }
    }
    return sent;
  }

  // Has to stay above settings_: members are built in declaration order, and settings_ is
  // initialised from this one.
  reelnest::test::FakeTmdb tmdb_;
  reelnest::test::FakeBotApi api_;
  base::Settings settings_;
};

// The newest folder of the window's mode is posted, its own pictures as the album.
TEST_F(HistoryPostTest, PostsTheNewestIndexedFolderOfTheWindowsMode) {
  // The modes alternate so that a wrong choice shows in the bytes: taking the first "sub" folder
  // would send "older poster", and ignoring the mode would send "dubbed later poster".
  built("older", "sub", "older poster");
  built("dubbed", "dub", "dubbed poster");
  built("newest", "sub", "newest poster");
  built("dubbed later", "dub", "dubbed later poster");
  post_row(0, "sub");
  const auto sent = sends();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "sendMediaGroup");
  EXPECT_EQ(sent[0].files.at("poster").bytes, "newest poster");
  ASSERT_FALSE(dialogs_.shown().empty());
  EXPECT_EQ(dialogs_.shown().back().kind, "info");
  EXPECT_TRUE(dialogs_.shown().back().text.startsWith(q("📤 در کانال تلگرام ارسال شد: tt0133093")))
      << dialogs_.shown().back().text.toStdString();
  // A successful post is recorded under title and channel, which is what makes a later post of the
  // same title ask first.
  EXPECT_TRUE(telegram::PostedRecord(app_.context()).find(MATRIX, "@filmchannel"));
}

// No folder of the mode, an unfinished folder and a title already posted, answered no: a box
// each, and nothing is sent.
TEST_F(HistoryPostTest, SaysWhyATitleCannotBePosted) {
  const auto folder = built("dubbed", "dub", "dubbed poster");
  post_row(1, "dub");  // the Goonies: never built
  ASSERT_FALSE(dialogs_.shown().empty());
  EXPECT_EQ(dialogs_.shown().back().kind, "error");
  EXPECT_TRUE(
      dialogs_.shown().back().text.contains(q("در فهرست ساخته‌ها نیست")));
  post_row(0, "sub");  // only a dubbed folder
  EXPECT_TRUE(dialogs_.shown().back().text.contains(q("با نوع زیرنویس")));

  // Without this marker file the folder counts as unfinished, though its pictures and index entry
  // are still there.
  std::filesystem::remove(folder / ".reelnest-done");
  post_row(0, "dub");
  EXPECT_TRUE(dialogs_.shown().back().text.contains(q("ساخت این پوشه تمام نشده است")));
  // Put back so that the last case gets past the unfinished check and reaches the question.
  batch::write_completion_marker(folder, {});

  // Marks the title as posted to the channel in settings_ without sending anything, so sends()
  // stays empty.
  telegram::PostedRecord(app_.context())
      .add({MATRIX, "dub", "متن", {}, {}}, "@filmchannel", telegram::PostedMessages{{9}, ""});
  dialogs_.answer_next(false);
  post_row(0, "dub");
  EXPECT_EQ(dialogs_.shown().back().kind, "question");
  // Covers all four attempts above, since the fake API keeps its requests for the whole test.
  EXPECT_TRUE(sends().empty());
}

// At the start, pending posts are offered with a question: yes sends them and clears them, no
// leaves them for later.
TEST_F(HistoryPostTest, TheStartOffersThePendingPosts) {
  // No comes first: its post stays pending and nothing is sent. The second pass keeps the same
  // title again, yet the box still counts one, so a repeated title does not add a second entry.
  for (const bool yes : {false, true}) {
    telegram::PostedRecord(app_.context())
        .keep_pending({MATRIX, "sub", "متن *ماتریکس*", {}, {}}, "@filmchannel", "تعویق");
    dialogs_.answer_next(yes);
    offer_pending_posts(window().jobs(), window().telegram(), settings_);
    EXPECT_TRUE(wait_for_jobs());
    ASSERT_FALSE(dialogs_.shown().empty());
    EXPECT_EQ(dialogs_.shown().back().kind, "question");
    EXPECT_TRUE(dialogs_.shown().back().text.startsWith(q("۱ ارسال به کانال تلگرام مانده است")))
        << dialogs_.shown().back().text.toStdString();
    // Counts over both passes: 0 after the no, then 1 after the yes.
    EXPECT_EQ(sends().size(), yes ? 1u : 0u) << yes;
    EXPECT_EQ(telegram::PostedRecord(app_.context()).pending().size(), yes ? 0u : 1u) << yes;
  }
  // The success shows up in the log lines; the last box is still the question, unlike a post from
  // the history window, which ends with an info box.
  EXPECT_TRUE(log_lines().join('\n').contains(q("📤 در کانال تلگرام ارسال شد: tt0133093")));
  // Nothing pending: no question.
  const std::size_t boxes = dialogs_.shown().size();
  offer_pending_posts(window().jobs(), window().telegram(), settings_);
  EXPECT_TRUE(wait_for_jobs());
  EXPECT_EQ(dialogs_.shown().size(), boxes);
}

}  // namespace
}  // namespace reelnest::gui::test
