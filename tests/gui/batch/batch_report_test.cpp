/*
 * Drives whole builds from the main window against the fake TMDB and checks what the user is told
 * afterwards. Each test queues its dialog answers or prepares its settings first, clicks the build
 * button, then lets the event loop run until the jobs have ended and, where one is expected, a
 * report has been recorded. The log, the recorded dialogs, the link rows and the target folder
 * then serve as evidence. The last test also goes through the key dialog, from a refused key to a
 * saved one that the next build uses.
 */
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "build_window_fixture.h"
#include "core/app/tmdb_key.h"
#include "gui/kit/job_runner.h"
#include "gui/kit/link_list.h"
#include "gui/shell/tmdb_key_dialog.h"
#include "support/test_app.h"

namespace reelnest::gui::test {
namespace {

using BatchReportTest = BuildWindowTest;

constexpr const char* MISSING = "tt9999999";  // the fake TMDB finds no title for it

// Has to give the same text that set_links types into a row, because reports and rows are compared
// with it as whole strings.
QString link_of(const char* code) {
  return QStringLiteral("https://reelnest.example/title/%1/").arg(QString::fromLatin1(code));
}

// Lets the event loop run until `done` holds.
template <typename Done>
bool wait_until(Done done, int milliseconds = 10000) {
  // The condition is tested before the clock, so one that already holds returns true without
  // handling any event. Events are handled here because the awaited changes arrive through this
  // thread's event loop; sleeping instead would hold them back.
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

int count_of_kind(const std::vector<ScriptedDialogs::Shown>& shown, const QString& kind) {
  return static_cast<int>(
      std::count_if(shown.begin(), shown.end(), [&](const auto& s) { return s.kind == kind; }));
}

TEST_F(BatchReportTest, AFailingLinkNeverHaltsTheBatchAndTheEndReportRestoresIt) {
  // The failing link stands in the middle, so a folder built for the third link proves that the
  // run went on past the failure.
  set_links({GOONIES, MISSING, MATRIX});
  // Queued before the click, since the report is answered at the moment it is shown.
  dialogs_.choose_next_in_report(RunReportChoice::restore_links);
  window().build_button().click();
  ASSERT_TRUE(wait_for_jobs());
  ASSERT_TRUE(wait_until([&] { return !dialogs_.reports().empty(); }));

  EXPECT_TRUE(logged(q("در حال ساخت پوشه: The Matrix"))) << "the link after the failure is built";
  EXPECT_EQ(count_of_kind(dialogs_.shown(), QStringLiteral("error")), 0) << "no box during the run";
  ASSERT_EQ(dialogs_.reports().size(), 1u);
  const RunReport& report = dialogs_.reports()[0];
  ASSERT_EQ(report.lines.size(), 1);
  // The link is expected twice in the line: once as its heading and once inside the error text.
  EXPECT_EQ(report.lines[0], QStringLiteral("• ") + link_of(MISSING) +
                                 q(": فیلم یا سریالی با این کد برای لینک ") + link_of(MISSING) +
                                 q(" پیدا نشد."));
  EXPECT_TRUE(report.details.contains(QStringLiteral("kind: LinkFailure")));
  EXPECT_TRUE(report.details.contains(QStringLiteral("where: save_movies > ")));
  EXPECT_TRUE(report.offer_restore);
  EXPECT_FALSE(report.offer_key_settings);

  QStringList rows = window().link_list().texts();
  rows.removeAll(QString());
  EXPECT_EQ(rows.count(link_of(MISSING)), 2) << "the row as typed, and the one restored";
}

TEST_F(BatchReportTest, YesForAllAnswersTheLaterQuestionsOfTheRun) {
  set_links({GOONIES, MATRIX});
  window().build_button().click();
  ASSERT_TRUE(wait_for_jobs());
  EXPECT_TRUE(dialogs_.reports().empty()) << "nothing to report";

  // The second run of the same session asks about the titles the first one built.
  dialogs_.answer_next_for_all(base::ForAllAnswer::yes_for_all);
  window().build_button().click();
  ASSERT_TRUE(wait_for_jobs());
  // Both titles exist from the first run, yet one question is shown: its answer covers the second
  // title, which is logged as answered without a box.
  EXPECT_EQ(count_of_kind(dialogs_.shown(), QStringLiteral("question")), 1);
  EXPECT_TRUE(logged(q("پاسخ «بله برای همه»: tt0133093")));
  // Two titles in two runs give 2 x 2 = 4 entries, so the second run adds its folders beside the
  // first ones instead of replacing them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target_),
                          std::filesystem::directory_iterator()),
            4);
}

TEST_F(BatchReportTest, AMissingKeyOffersTheKeyDialogWhichSavesTheKeyEncryptedForTheNextBuild) {
  // The fixture's constructor wrote this file with a key in it. It is written again with the fake
  // servers' addresses but no key, so the build fails for lack of a key and still stays on the
  // fake servers.
  std::filesystem::remove(app_.context().paths.user_settings_file);
  store::Json file = store::Json::object();
  file["tmdb_api_base"] = settings_.tmdb_api_base;
  file["tmdb_image_base"] = settings_.tmdb_image_base;
  file["translate_url"] = settings_.translate_url;
  reelnest::test::write_text(app_.context().paths.user_settings_file, file.dump());
  set_links({GOONIES});
  window().build_button().click();
  ASSERT_TRUE(wait_for_jobs());
  ASSERT_TRUE(wait_until([&] { return !dialogs_.reports().empty(); }));
  EXPECT_TRUE(dialogs_.reports()[0].offer_key_settings);

  TmdbKeyDialog dialog(&window(), app_.context(), window().jobs(), dialogs_);
  EXPECT_EQ(dialog.key_entry().echoMode(), QLineEdit::Password);
  dialog.key_entry().setText(QStringLiteral("not-the-key"));
  reelnest::test::FakeRoute rejected;
  rejected.status = 401;
  rejected.body = R"({"status_code": 7})";
  // Both routes share one path: the second is bound to the right api_key, and the first answers
  // 401 to the other requests.
  tmdb_.server().serve("/3/configuration", rejected);
  reelnest::test::FakeRoute accepted;
  accepted.body = "{}";
  tmdb_.server().serve("/3/configuration", accepted,
                       {{"api_key", reelnest::test::FakeTmdb::API_KEY}});
  dialog.test_button().click();
  // The button being enabled again is the sign that the check has ended and the status text can be
  // read.
  ASSERT_TRUE(wait_until([&] { return dialog.test_button().isEnabled(); }));
  EXPECT_EQ(dialog.status().text(), q("❌ TMDB این کلید را نپذیرفت"));
  dialog.key_entry().setText(QString::fromLatin1(reelnest::test::FakeTmdb::API_KEY));
  dialog.test_button().click();
  ASSERT_TRUE(wait_until([&] { return dialog.test_button().isEnabled(); }));
  EXPECT_EQ(dialog.status().text(), q("✅ کلید را TMDB پذیرفت"));
  EXPECT_EQ(tmdb_.server().request_count("/3/configuration"), 2);

  dialog.save_button().click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const std::string on_disk =
      reelnest::test::read_text(app_.context().paths.app_data_dir / "tmdb_key.json");
  // The two checks belong together: the key can't be found as plain text in the file, yet loading
  // gives back exactly the key that was typed.
  EXPECT_EQ(on_disk.find(reelnest::test::FakeTmdb::API_KEY), std::string::npos);
  EXPECT_EQ(app::load_saved_tmdb_key(app_.context()), reelnest::test::FakeTmdb::API_KEY);

  // The settings file still has no key, so a folder being built shows that the saved key was
  // picked up.
  window().build_button().click();
  ASSERT_TRUE(wait_for_jobs());
  EXPECT_TRUE(logged(q("در حال ساخت پوشه: The Goonies")));
}

}  // namespace
}  // namespace reelnest::gui::test
