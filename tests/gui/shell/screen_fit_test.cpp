// The started window on the screen the run names (a 1366 x 768 laptop, 1920 x 1080 at 125 % and
// at 150 %; see CMakeLists.txt): it fits the screen, every part can be scrolled to, and a list
// of three links pasted at once is built as three titles.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <filesystem>

#include "core/base/constants.h"
#include "core/base/utf8_path.h"
#include "fake_build_servers.h"
#include "gui/batch/save_card.h"
#include "gui/kit/job_runner.h"
#include "gui/kit/link_list.h"
#include "gui/shell/main_window.h"
#include "gui/shell/startup.h"
#include "scripted_dialogs.h"
#include "support/fake_http_server.h"
#include "support/fake_tmdb.h"
#include "support/temp_dir.h"
#include "support/test_app.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

// Three different codes, one link row and one folder for each; the literal 3 in the build test is
// the length of this list.
constexpr const char* CODES[] = {"tt0089218", "tt0133093", "tt0903747"};

// Gives the widget's rectangle in the coordinates of `ancestor`, which must be one of its parents,
// as mapTo requires. A button at (10, 20) in a card at (5, 5) of the ancestor lies at (15, 25).
QRect in(const QWidget& widget, const QWidget& ancestor) {
  return {widget.mapTo(&ancestor, QPoint(0, 0)), widget.size()};
}

// Starts the whole program for each test, with its data folder in a temporary directory and its
// title database and web site played by local servers. The tests reach the window through
// program_.
class ScreenFitTest : public ::testing::Test {
 protected:
  // The order matters: the data folder, the settings that name the fake servers and the
  // advertisement page must all be in place before start_reelnest, which is the point where the
  // program begins to use them.
  ScreenFitTest() {
    ::setenv("APPDATA", appdata_.path().c_str(), 1);
    serve_plain_posters(tmdb_);
    write_fake_server_settings(tmdb_.settings(), appdata_.path() / base::APP_DATA_DIR_NAME /
                                                     base::USER_SETTINGS_FILE_NAME);
    // The advertisement and the update check go to a fake site on 127.0.0.1.
    reelnest::test::FakeRoute page;
    page.content_type = "text/html; charset=utf-8";
    page.body = "<p>نسخه حرفه‌ای ریلنست</p>";
    site_.serve("/reelnestad-text.html", page);
    const std::string site = site_.base_url();
    program_ = start_reelnest(dialogs_, appdata_.path(),
                              [site](const char* name) -> std::optional<std::string> {
                                // Stands in for the environment: one name gets the fake site and
                                // any other counts as not set. The address is captured by value,
                                // so the function does not depend on the constructor's local
                                // variable.
                                if (std::string_view(name) == "REELNEST_SITE_URL") {
                                  return site;
                                }
                                return std::nullopt;
                              });
    window().show();
    wait_until([this] { return window().isVisible(); });
    wait_for(50);
  }
  ~ScreenFitTest() override {
    // The program is taken down while its dialogs, servers and data folder still exist, and before
    // APPDATA is removed.
    program_.reset();
    ::unsetenv("APPDATA");
  }

  MainWindow& window() { return program_->window(); }
  QScrollArea& page() { return *window().findChild<QScrollArea*>("page_scroll"); }

  // Scrolls the page to `widget` and answers whether all of it shows in the page's view.
  bool scrolled_into_view(QWidget& widget) {
    // Until the page's layout has settled (on a loaded machine, some rounds of the loop).
    return wait_until(
        [this, &widget] {
          // The whole widget (ensureWidgetVisible would take a text pane's cursor line only).
          const QRect place = in(widget, *page().widget());
          // Repeated in every round with a freshly measured place, because a layout that is still
          // settling may move the widget after the last scroll.
          page().ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + 1,
                               place.height() / 2 + 1);
          QCoreApplication::processEvents();
          // The whole widget must show, so one that is larger than the view fails after the
          // waiting time.
          return page().viewport()->rect().contains(in(widget, *page().viewport()));
        },
        5000);
  }

  // Members are destroyed in reverse order, so the temporary directory outlives the servers and
  // dialogs that are declared after it.
  reelnest::test::TempDir appdata_;
  reelnest::test::FakeTmdb tmdb_;
  reelnest::test::FakeHttpServer site_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<StartedProgram> program_;
};

TEST_F(ScreenFitTest, TheWindowLiesOnTheScreenAndEveryPartCanBeScrolledTo) {
  const QRect screen = window().screen()->availableGeometry();
  SCOPED_TRACE("screen " + std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
  EXPECT_TRUE(screen.contains(window().frameGeometry()));
  // A window whose least size is larger than the screen could not be made to fit by any resizing.
  EXPECT_LE(window().minimumSize().width(), screen.width());
  EXPECT_LE(window().minimumSize().height(), screen.height());
  EXPECT_EQ(page().horizontalScrollBar()->maximum(), 0) << "no part is wider than the window";

  auto& strip = *window().findChild<QWidget*>("advertisement_strip");
  EXPECT_TRUE(window().rect().contains(in(strip, window()))) << "the strip stays in place";
  EXPECT_TRUE(window().rect().contains(in(*window().menuBar(), window())));

  auto& log = *window().findChild<QPlainTextEdit*>("text_log");
  EXPECT_GE(log.viewport()->height() / log.fontMetrics().lineSpacing(), 5);
  EXPECT_TRUE(scrolled_into_view(window().build_button()));
  EXPECT_TRUE(scrolled_into_view(log))
      << "log " << log.height() << " at " << log.mapTo(page().widget(), QPoint()).y()
      << " in a page of " << page().widget()->height() << " (least "
      << page().widget()->minimumSizeHint().height() << "), view " << page().viewport()->height()
      << ", scroll " << page().verticalScrollBar()->value() << "/"
      << page().verticalScrollBar()->maximum();
  EXPECT_TRUE(scrolled_into_view(*window().findChild<QWidget*>("progress_bar")));

  // The page's controls overlap nowhere.
  const QWidget& content = *page().widget();
  std::vector<QWidget*> controls;
  const QWidget* rows = window().findChild<QScrollArea*>("urls_scroll")->viewport();
  for (QWidget* widget : content.findChildren<QWidget*>()) {
    // The link rows are left out, as they scroll in a view of their own and may be cut off there.
    // The log is named explicitly because it is none of the three widget types.
    if (!rows->isAncestorOf(widget) &&
        (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
         qobject_cast<QLabel*>(widget) || widget == &log) &&
        widget->isVisible()) {
      controls.push_back(widget);
    }
  }
  for (QWidget* control : controls) {
    EXPECT_TRUE(content.rect().contains(in(*control, content)))
        << control->objectName().toStdString();
    for (QWidget* other : controls) {
      // A widget and its own ancestor cover each other by nature, so only unrelated pairs count.
      // Neighbours that just touch pass: pixels 0 to 9 and 10 to 19 do not intersect.
      if (other != control && !control->isAncestorOf(other) && !other->isAncestorOf(control)) {
        EXPECT_FALSE(in(*control, content).intersects(in(*other, content)))
            << control->metaObject()->className() << " " << control->objectName().toStdString()
            << " overlaps " << other->metaObject()->className() << " "
            << other->objectName().toStdString();
      }
    }
  }
}

TEST_F(ScreenFitTest, ThreeLinksPastedAtOnceAreBuiltAsThreeTitles) {
  const std::filesystem::path films = appdata_.path() / "films";
  std::filesystem::create_directories(films);
  window().save_card().entry_save_path().setText(QString::fromStdString(base::utf8_of(films)));
  QString list;
  for (const char* code : CODES) {
    list += QStringLiteral("https://www.imdb.com/title/%1/\n").arg(QLatin1String(code));
  }
  QGuiApplication::clipboard()->setText(list);
  QLineEdit& row = *window().link_list().url_entries().front().entry;
  // The key goes to the first row only; that the list then has three texts shows that one paste is
  // spread over several rows.
  QTest::keyClick(&row, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(window().link_list().texts().size(), 3);
  window().link_list().add_url_field();  // an empty row is passed over

  ASSERT_TRUE(scrolled_into_view(window().build_button()));
  QTest::mouseClick(&window().build_button(), Qt::LeftButton);
  // Relies on the click having started the runner already, since a runner that is not running
  // meets this condition at once.
  ASSERT_TRUE(wait_until([this] { return !window().jobs().running(); }, 120000));
  wait_for(50);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(dialogs_.shown().empty()) << dialogs_.shown().front().text.toStdString();
  int folders = 0;
  for (const auto& entry : std::filesystem::directory_iterator(films)) {
    // Counts title folders only: plain files and folders whose names begin with a dot are passed
    // over.
    folders += entry.is_directory() && !entry.path().filename().string().starts_with(".") ? 1 : 0;
  }
  EXPECT_EQ(folders, 3);
}

}  // namespace
}  // namespace reelnest::gui::test
