/*
 * Runs the history window against a real film_history.json in the test's data directory. The tests
 * write the file, open the window over the main window's link list, call its actions directly and
 * then read back the rows, the link fields and the file. Opening gives null when there is nothing
 * to list. Answers to questions must be queued in dialogs_ before the action that asks, and the
 * boxes shown add up over a whole test. A closed window is deleted only later, so settle() has to
 * run before current() can tell whether a window is left.
 */
#include "gui/store/history_window.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <thread>

#include "core/store/title_history.h"
#include "gui/kit/link_list.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

class HistoryWindowTest : public WindowTest {
 protected:
  // The data directory may not exist this early, so it is made first. Calling this again replaces
  // the history.
  void write_history(const char* json) {
    std::filesystem::create_directories(app_.app_data_dir());
    reelnest::test::write_text(app_.app_data_dir() / "film_history.json", json);
  }
  // The result is null when there are no titles to show. Otherwise it is good only until the
  // window is closed and its deletion carried out.
  HistoryWindow* open() {
    return show_history_window({window(), dialogs_, app_.context(), window().link_list()});
  }
  QStringList rows(HistoryWindow& history) {
    QStringList texts;
    for (int i = 0; i < history.list().count(); ++i) {
      texts << history.list().item(i)->text();
    }
    return texts;
  }
  // Searches the children anew, because a confirmed delete replaces the window and a pointer from
  // open() would then dangle. A closed window whose deletion is still pending could be found too.
  HistoryWindow* current() { return window().findChild<HistoryWindow*>(); }
  // Carries out pending deleteLater() calls for all objects. The tests run no exec() loop that
  // would do it for them.
  void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// The three entries cover a complete title, empty strings, and a missing title_fa with a null year
// and no code. Their order here is the order of the rows.
constexpr const char* TWO_TITLES = R"([
  {"title_fa": "آغاز", "title_en": "Inception", "imdb_code": "tt1375666", "year": "2010",
   "date": "2026-03-14 15:09:26"},
  {"title_fa": "بی‌نام", "title_en": "", "imdb_code": "tt0000002", "year": "",
   "date": "2026-03-13 10:00:00"},
  {"title_en": "Nameless", "imdb_code": "", "year": null, "date": ""}
])";

// Brackets and dash go away together with the value they hold. The third entry has no title_fa, so
// a placeholder word takes its place, and its null year and empty date leave just "(Nameless)"
// after it.
TEST_F(HistoryWindowTest, RowsAreNumberedAndLeaveOutEmptyParts) {
  write_history(TWO_TITLES);
  HistoryWindow* history = open();
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->windowTitle(), q("📜 تاریخچه فیلمها"));
  EXPECT_EQ(rows(*history),
            (QStringList{q("1. آغاز (Inception) [2010] - 2026-03-14 15:09:26"),
                         q("2. بی‌نام - 2026-03-13 10:00:00"), q("3. نامشخص (Nameless)")}));
  history->close();
}

// In a Qt dialog Return can press an auto-default button even when the focus is elsewhere, which
// here could delete or add a title by accident.
TEST_F(HistoryWindowTest, ReturnPressesNoButtonAndLeavesTheWindowOpen) {
  write_history(TWO_TITLES);
  HistoryWindow* history = open();
  ASSERT_NE(history, nullptr);
  history->show();
  // With a row selected, a stray add or delete would have a title to work on and would show in the
  // checks below.
  history->list().setCurrentRow(0);
  history->list().setFocus();
  for (QWidget* target :
       {static_cast<QWidget*>(&history->list()), static_cast<QWidget*>(history)}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
  }
  settle();
  ASSERT_NE(current(), nullptr) << "Return closed the history window";
  EXPECT_TRUE(current()->isVisible());
  EXPECT_EQ(rows(*current()).size(), 3) << "and deleted nothing";
  // One empty text is the single blank field the link list starts with.
  EXPECT_EQ(window().link_list().texts(), QStringList{QString()}) << "and added nothing";
  current()->close();
}

TEST_F(HistoryWindowTest, AnEmptyOrMissingHistoryShowsTheInformationBox) {
  EXPECT_EQ(open(), nullptr);
  write_history("[]");
  EXPECT_EQ(open(), nullptr);
  write_history("{\"not\": \"a list\"}");
  EXPECT_EQ(open(), nullptr);
  // Three calls give four boxes: one for the missing file, one for the empty array, and two for
  // the object, a warning at index 2 and then the usual box at index 3.
  ASSERT_EQ(dialogs_.shown().size(), 4u);
  EXPECT_EQ(dialogs_.shown()[0].title, q("تاریخچه"));
  EXPECT_EQ(dialogs_.shown()[0].text, q("هیچ فیلمی در تاریخچه ثبت نشده است."));
  // A file that is no history is set aside, and the user is told where it went.
  EXPECT_EQ(dialogs_.shown()[2].kind, q("warning"));
  // The suffix is the moment 2026-03-14 15:09:26 without its separators, so the check relies on
  // the test application's fixed clock.
  EXPECT_EQ(dialogs_.shown()[2].text, q("فایل film_history.json خوانا نبود و با نام "
                                        "film_history.json.unreadable-20260314-150926 کنار گذاشته "
                                        "شد."));
  EXPECT_EQ(dialogs_.shown()[3].text, q("هیچ فیلمی در تاریخچه ثبت نشده است."));
}

TEST_F(HistoryWindowTest, AddToListFillsTheFirstBlankRowOrANewOne) {
  write_history(TWO_TITLES);
  LinkList& links = window().link_list();
  links.url_entries()[0].entry->setText(QStringLiteral("https://reelnest.example/a"));
  // Spaces alone count as blank. The field stands between two filled ones, so filling it in place
  // can be told from adding a row at the end.
  links.add_url_field().setText(QStringLiteral("   "));
  links.add_url_field().setText(QStringLiteral("https://reelnest.example/b"));

  HistoryWindow* history = open();
  // Nothing is selected yet, so this only asks for a choice and the window stays open for the next
  // call.
  history->add_to_list();
  EXPECT_EQ(dialogs_.shown().back().text, q("لطفاً یک فیلم را انتخاب کنید."));
  history->list().setCurrentRow(0);
  // A successful add closes the window. QPointer turns null on deletion, so it can still be read
  // after settle().
  QPointer<HistoryWindow> first(history);
  history->add_to_list();
  // The code tt1375666 becomes a title address at index 1, and the list keeps its three rows.
  EXPECT_EQ(links.texts(), (QStringList{QStringLiteral("https://reelnest.example/a"),
                                        QStringLiteral("https://www.imdb.com/title/tt1375666/"),
                                        QStringLiteral("https://reelnest.example/b")}));
  EXPECT_EQ(dialogs_.shown().back().title, q("موفق"));
  EXPECT_EQ(dialogs_.shown().back().text, q("✅ فیلم 'آغاز' به لیست اضافه شد!"));
  settle();
  EXPECT_TRUE(first.isNull());

  // No blank field is left now, so the second title becomes a fourth row.
  history = open();
  history->list().setCurrentRow(1);
  history->add_to_list();
  EXPECT_EQ(links.texts().size(), 4);
  EXPECT_EQ(links.texts().back(), QStringLiteral("https://www.imdb.com/title/tt0000002/"));

  // The third title has an empty imdb_code, so no address can be made; the window stays open and
  // is closed by hand.
  history = open();
  history->list().setCurrentRow(2);
  history->add_to_list();
  EXPECT_EQ(dialogs_.shown().back().kind, QStringLiteral("error"));
  EXPECT_EQ(dialogs_.shown().back().text, q("کد IMDb یافت نشد."));
  history->close();
}

TEST_F(HistoryWindowTest, DeleteAsksThenSavesAndReopens) {
  write_history(TWO_TITLES);
  HistoryWindow* history = open();
  history->list().setCurrentRow(0);
  // The question is answered inside delete_selected(), so the answer has to be waiting before the
  // call.
  dialogs_.answer_next(false);
  history->delete_selected();
  EXPECT_EQ(store::load_history(app_.context()).size(), 3u);
  EXPECT_EQ(rows(*history).size(), 3);

  dialogs_.answer_next(true);
  history->delete_selected();
  EXPECT_EQ(dialogs_.shown().back().title, q("تأیید"));
  EXPECT_EQ(dialogs_.shown().back().text, q("آیا از حذف این فیلم از تاریخچه اطمینان دارید؟"));
  // Removes the old window first, so that current() finds the reopened one.
  settle();
  const store::Json stored = store::load_history(app_.context());
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]["imdb_code"], "tt0000002");
  ASSERT_NE(current(), nullptr) << "the window opens again";
  // Rows are numbered afresh: the former second title is now number 1.
  EXPECT_EQ(rows(*current()).first(), q("1. بی‌نام - 2026-03-13 10:00:00"));
  current()->close();
  settle();

  // Deleting the only title leaves nothing to reopen with, so the empty-history box appears
  // instead of a window.
  write_history(R"([{"title_fa": "تنها", "imdb_code": "tt1"}])");
  history = open();
  history->list().setCurrentRow(0);
  dialogs_.answer_next(true);
  history->delete_selected();
  settle();
  EXPECT_EQ(current(), nullptr);
  EXPECT_EQ(dialogs_.shown().back().text, q("هیچ فیلمی در تاریخچه ثبت نشده است."));
}

// The delete has to work on the file as it is now, not on the list read at opening. Row 0 is
// Inception in the window, but index 0 in the file is by then The Matrix. Deleting by index would
// remove the wrong title, and writing the old list back would lose the new one. Right is 3 + 1 - 1
// = 3 titles.
TEST_F(HistoryWindowTest, ADeleteKeepsTheTitlesABuildRecordedWhileTheWindowWasOpen) {
  write_history(TWO_TITLES);
  HistoryWindow* history = open();
  // The build's worker records a title while the window shows its list.
  std::thread build([this] {
    store::save_to_history(app_.context(), "ماتریکس", "The Matrix", "tt0133093", "1999");
  });
  // Joining first fixes the order: the title is in the file before the delete begins.
  build.join();
  history->list().setCurrentRow(0);
  dialogs_.answer_next(true);
  history->delete_selected();
  settle();

  const store::Json stored = store::load_history(app_.context());
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0]["imdb_code"], "tt0133093");
  EXPECT_EQ(stored[1]["imdb_code"], "tt0000002");
  ASSERT_NE(current(), nullptr);
  EXPECT_EQ(rows(*current()).first(), q("1. ماتریکس (The Matrix) [1999] - 2026-03-14 15:09:26"));
}

TEST_F(HistoryWindowTest, ClearAsksThenLeavesAnEmptyArray) {
  write_history(TWO_TITLES);
  HistoryWindow* history = open();
  dialogs_.answer_next(false);
  history->clear_history();
  EXPECT_EQ(store::load_history(app_.context()).size(), 3u);
  dialogs_.answer_next(true);
  history->clear_history();
  // Compares the raw text, because the file must stay and hold an empty array rather than be
  // removed.
  EXPECT_EQ(reelnest::test::read_text(app_.app_data_dir() / "film_history.json"), "[]");
  EXPECT_EQ(dialogs_.shown().back().title, q("موفق"));
  EXPECT_EQ(dialogs_.shown().back().text, q("✅ تاریخچه پاک شد."));
  settle();
  EXPECT_EQ(current(), nullptr);
}

}  // namespace
}  // namespace reelnest::gui::test
