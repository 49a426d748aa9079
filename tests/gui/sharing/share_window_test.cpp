/*
 * Checks the window that shows the last processed title as a post ready for sharing. The tests put
 * a title into the fixture's state, open the window on it and press its buttons, then compare the
 * text area, clipboard, dialogs or opened folders. Expected posts are built from that same state
 * by the core formatter, so the tests cover what the window does with a post and not the wording
 * itself. A title must be set before open() is called.
 */
#include "gui/sharing/share_window.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/sharing/social_post.h"
#include "url_recorder.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

class ShareWindowTest : public WindowTest {
 protected:
  // Replaces the whole title, so fields a test added earlier are gone. The two kinds of title
  // differ in media_type alone.
  void give_last_title(const char* media_type) {
    state_.last_movie_info = store::Json::parse(R"({
      "info_dict": {"🎬 نام فیلم": "رستگاری در شاوشنک", "📅 سال": "1994"},
      "summary": "دو زندانی دوست می‌شوند.", "credits_data": null,
      "media_type": "movie", "title_en": "The Shawshank Redemption", "dubsub": "sub"})");
    (*state_.last_movie_info)["media_type"] = media_type;
  }
  // Throws instead of dereferencing null, so a window that did not open ends the test with a clear
  // failure.
  ShareWindow& open() {
    ShareWindow* share = show_movie_info_window(window(), dialogs_, state_);
    if (share == nullptr) {
      throw std::runtime_error("no share window");
    }
    return *share;
  }
  // Captions come in the order of the child widgets, so the comparisons check the buttons' order
  // too. The clear button has another object name and is not listed here.
  QStringList status_captions(ShareWindow& share) {
    QStringList captions;
    for (QPushButton* button : share.findChildren<QPushButton*>(QStringLiteral("status_button"))) {
      captions << button->text();
    }
    return captions;
  }
  // Reads the state at the time of the call, so change the title first and ask for the expected
  // post afterwards. An empty status gives the post without a status line.
  QString post(const QString& status = {}) {
    return QString::fromStdString(sharing::format_last_movie_for_social(
        state_.last_movie_info, state_.links, status.toStdString()));
  }
};

TEST_F(ShareWindowTest, WithoutALastTitleOnlyTheInformationBoxShows) {
  EXPECT_EQ(show_movie_info_window(window(), dialogs_, state_), nullptr);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].kind, QStringLiteral("info"));
  EXPECT_EQ(dialogs_.shown()[0].title, q("اطلاعات"));
  EXPECT_EQ(dialogs_.shown()[0].text, q("لطفاً ابتدا یک فیلم را پردازش کنید."));
  // The first call went straight to the function; this click takes the main window's route and
  // must add a second box.
  find<QPushButton>("share_button").click();
  EXPECT_EQ(dialogs_.shown().size(), 2u) << "the main window's button opens it too";
}

// The counts in the name include the clear button: a film has 4 status buttons + 1 = 5, a series 5
// + 1 = 6.
TEST_F(ShareWindowTest, AFilmHasFiveStatusButtonsAndASeriesSix) {
  give_last_title("movie");
  ShareWindow& film = open();
  EXPECT_EQ(film.windowTitle(), q("📋 اطلاعات فیلم برای اشتراکگذاری"));
  EXPECT_TRUE(film.isModal());
  EXPECT_EQ(status_captions(film), (QStringList{q("🌟 پیشنهادی"), q("✨ جدید"), q("🆕 قسمت جدید"),
                                                q("🎙️ دوبله شد")}));
  EXPECT_NE(film.findChild<QPushButton*>(QStringLiteral("clear_status_button")), nullptr);
  film.close();
  give_last_title("tv");
  ShareWindow& series = open();
  EXPECT_EQ(status_captions(series),
            (QStringList{q("🌟 پیشنهادی"), q("✨ جدید"), q("🆕 قسمت جدید"), q("📢 قسمت جدید منتشر شد!"),
                         q("🎙️ دوبله شد")}));
  series.close();
}

TEST_F(ShareWindowTest, StatusButtonsReplaceEditsAndClearTakesTheLineAway) {
  give_last_title("movie");
  ShareWindow& share = open();
  EXPECT_EQ(share.text_area().toPlainText(), post());
  // Lengths are compared because Qt's selectedText() holds a paragraph separator where the post
  // has a line break; each is one character, so the sizes still agree.
  EXPECT_EQ(share.text_area().textCursor().selectedText().size(), post().size())
      << "the whole text is selected";
  share.text_area().setPlainText(QStringLiteral("edited by hand"));
  // Index 1 is the second status button, "✨ جدید". Its click rebuilds the post, so the hand edit
  // is lost.
  share.findChildren<QPushButton*>(QStringLiteral("status_button"))[1]->click();
  EXPECT_EQ(share.text_area().toPlainText(), post(q("✨ جدید")));
  EXPECT_TRUE(share.text_area().toPlainText().startsWith(q("✨ جدید\n\n")));
  share.findChild<QPushButton*>(QStringLiteral("clear_status_button"))->click();
  EXPECT_EQ(share.text_area().toPlainText(), post());
  share.close();
}

TEST_F(ShareWindowTest, CopyAllTakesTheTextAsEditedWithoutAFinalLineBreak) {
  give_last_title("movie");
  ShareWindow& share = open();
  QPushButton& copy = *share.findChild<QPushButton*>(QStringLiteral("copy_all_button"));
  copy.click();
  EXPECT_EQ(QApplication::clipboard()->text(), post());
  EXPECT_FALSE(QApplication::clipboard()->text().endsWith(QLatin1Char('\n')));
  share.text_area().setPlainText(QStringLiteral("my own words"));
  copy.click();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("my own words"));
  // Copying reports nothing through a dialog.
  EXPECT_TRUE(dialogs_.shown().empty());
  share.close();
}

TEST_F(ShareWindowTest, CopyAllTakesThePostExactlyAsMade) {
  give_last_title("movie");
  // A summary whose no-break spaces and line and paragraph separators the text area rewrites.
  (*state_.last_movie_info)["summary"] =
      "دو\u00A0زندانی\u2028دوست\u2029می‌شوند.";
  ShareWindow& share = open();
  // A precondition: if the text area kept these characters, the clipboard check below could not
  // tell the post as made from a copy of the area's text.
  ASSERT_NE(share.text_area().toPlainText(), post()) << "the text area keeps them; nothing shown";
  share.findChild<QPushButton*>(QStringLiteral("copy_all_button"))->click();
  EXPECT_EQ(QApplication::clipboard()->text(), post());
  EXPECT_TRUE(QApplication::clipboard()->text().contains(QChar(0x00A0)));
  share.close();
}

TEST_F(ShareWindowTest, TheFolderOpensOnlyOnceThePosterWasSaved) {
  // Created before the first click so that it catches every folder opened from here on.
  UrlRecorder file_manager;
  give_last_title("movie");
  const std::filesystem::path folder = app_.root() / "Title Folder";
  std::filesystem::create_directories(folder);
  (*state_.last_movie_info)["poster_folder"] = folder.string();
  ShareWindow& share = open();
  QPushButton& open_folder = *share.findChild<QPushButton*>(QStringLiteral("open_folder_button"));
  // The folder exists and is named in the title, but no poster path is set yet, and that alone
  // must lead to the warning.
  open_folder.click();
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].kind, QStringLiteral("warning"));
  EXPECT_EQ(dialogs_.shown()[0].title, q("هشدار"));
  EXPECT_EQ(dialogs_.shown()[0].text,
            q("⚠️ مسیر پوستر یافت نشد. لطفاً ابتدا فیلم را "
              "دانلود "
              "کنید."));
  EXPECT_TRUE(file_manager.opened().isEmpty());

  reelnest::test::write_text(folder / "poster.jpg", "jpeg");
  (*state_.last_movie_info)["poster_path"] = (folder / "poster.jpg").string();
  // The same window is still open, so the button has to look at the title when it is clicked, not
  // when the window was built.
  open_folder.click();
  EXPECT_EQ(file_manager.opened(),
            QStringList{QUrl::fromLocalFile(QString::fromStdString(folder.string())).toString()});
  // Still the one warning from the first click.
  EXPECT_EQ(dialogs_.shown().size(), 1u);
  share.close();
}

}  // namespace
}  // namespace reelnest::gui::test
