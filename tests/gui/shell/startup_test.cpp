/*
 * Runs the whole program start through start_reelnest and checks what it leaves behind: the data
 * folder and log, the text log, the link switches and the window icon. Scripted dialogs, temporary
 * folders and an empty environment lookup stand in for the user's machine. Whatever a start should
 * read, settings or icon, has to be in its folder before start() is called.
 */
#include "gui/shell/startup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStyle>
#include <cstdlib>

#include "core/sharing/channel_links.h"
#include "gui/shell/main_window.h"
#include "scripted_dialogs.h"
#include "support/temp_dir.h"
#include "support/test_app.h"

namespace reelnest::gui::test {
namespace {

// Finds no variable whatever the name, so settings of the machine running the tests cannot reach
// the start through this lookup.
std::optional<std::string> no_environment(const char*) {
  return std::nullopt;
}

class StartupTest : public ::testing::Test {
 protected:
  // The 1 replaces an APPDATA that is already set. TearDown removes the variable and does not
  // restore an earlier value.
  void SetUp() override { ::setenv("APPDATA", appdata_.path().c_str(), 1); }
  void TearDown() override { ::unsetenv("APPDATA"); }

  std::unique_ptr<StartedProgram> start() {
    return start_reelnest(dialogs_, resources_.path(), no_environment);
  }
  std::filesystem::path data_dir() const { return appdata_.path() / ".cinefold"; }

  reelnest::test::TempDir appdata_;
  reelnest::test::TempDir resources_;
  ScriptedDialogs dialogs_;
};

TEST_F(StartupTest, FirstStartCreatesTheDataFolderAndLogAndALaterStartAppends) {
  {
    // The block destroys the first program before the second starts on the same log file.
    auto program = start();
    ASSERT_TRUE(std::filesystem::is_regular_file(data_dir() / "cinefold.log"));
    program->services().context().log.info("first run");
    const QString log = program->window().findChild<QPlainTextEdit*>("text_log")->toPlainText();
    EXPECT_TRUE(log.endsWith(QString::fromUtf8("] 🎬 ریلنست آماده استفاده است!")))
        << log.toStdString();
    // The text log holds just the ready line, although "first run" was logged before it was read:
    // that message goes to the file only.
    EXPECT_EQ(log.count(QLatin1Char('\n')), 0) << "exactly one line";
    EXPECT_FALSE(program->window().isVisible()) << "shown only once start-up is over";
    EXPECT_EQ(qobject_cast<QProxyStyle*>(QApplication::style())->baseStyle()->name(),
              QStringLiteral("fusion"));
  }
  {
    auto program = start();
    program->services().context().log.info("second run");
  }
  // Read once both programs are gone; a second start that truncated the file would lose "first
  // run".
  const std::string log = reelnest::test::read_text(data_dir() / "cinefold.log");
  EXPECT_NE(log.find(" - INFO - first run\n"), std::string::npos);
  EXPECT_NE(log.find(" - INFO - second run\n"), std::string::npos);
}

TEST_F(StartupTest, ShowSwitchesTakeTheTruthValueOfWhatIsStored) {
  struct Case {
    const char* stored;
    bool show;
  };
  // Each stored value is raw JSON. The string "false" is not empty and so counts as true, while 0,
  // the empty string and null count as false.
  for (const Case& c : {Case{"0", false}, Case{"\"\"", false}, Case{"null", false},
                        Case{"\"false\"", true}, Case{"\"no\"", true}, Case{"1", true}}) {
    std::filesystem::create_directories(data_dir());
    reelnest::test::write_text(data_dir() / "user_settings.json",
                               std::string("{\"show_telegram_link\": ") + c.stored + "}");
    auto program = start();
    EXPECT_EQ(program->services().state().links.show_telegram_link, c.show) << c.stored;
    // The file never mentions this switch, so it keeps its default of true.
    EXPECT_TRUE(program->services().state().links.show_whatsapp_link) << c.stored;
  }
  std::filesystem::remove(data_dir() / "user_settings.json");
  auto program = start();
  EXPECT_EQ(program->services().state().links.telegram_channel_link,
            reelnest::sharing::default_telegram_channel_link());
}

TEST_F(StartupTest, AMissingIconLeavesTheDefaultAndSaysSoOnTheConsole) {
  ::testing::internal::CaptureStderr();
  auto program = start();
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("خطا در بارگذاری آیکون: "), std::string::npos) << console;
  // Without an icon of its own, a Qt window returns the application's, hence the comparison of
  // cache keys.
  EXPECT_TRUE(program->window().windowIcon().availableSizes().isEmpty() ||
              program->window().windowIcon().cacheKey() == QApplication::windowIcon().cacheKey());
}

TEST_F(StartupTest, TheWindowIconComesFromTheResourceFolder) {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(QColor(0x78, 0xc2, 0xad));
  ASSERT_TRUE(image.save(QString::fromStdString((resources_.path() / "icon.ico").string()), "ICO"));
  ::testing::internal::CaptureStderr();
  auto program = start();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(program->window().windowIcon().availableSizes().isEmpty());
}

}  // namespace
}  // namespace reelnest::gui::test
