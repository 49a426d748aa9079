/*
 * Builds the main window through the WindowTest fixture and uses it as a user would: widgets are
 * looked up by object name, clicked or filled, and the result is read back from other widgets, the
 * window's accessors, the clipboard or the log. The object names thus work as an interface, and
 * renaming a widget breaks the lookups here. File dialogs are answered in advance through
 * dialogs_, and state_ lets a test put the program in a later stage without running a build.
 * Expected log lines carry the fixed time 15:09:26, so whole lines can be compared.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "gui/batch/direct_download_card.h"
#include "gui/batch/save_card.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

using MainWindowTest = WindowTest;

TEST_F(MainWindowTest, OpensWithItsTitleSizesAndNamedParts) {
  window().show();
  EXPECT_EQ(window().windowTitle(), q("Reelnest 🎬"));
  EXPECT_EQ(window().size(), QSize(800, 1000));
  const QRect screen = window().screen()->availableGeometry();
  // The frame geometry includes the title bar and borders of the window system, so this asks for
  // more room than the 800 x 1000 pixels checked above.
  EXPECT_TRUE(screen.contains(window().frameGeometry()));
  EXPECT_LE(window().minimumSizeHint().height(), 400) << "a short screen scrolls the page";

  for (const char* name :
       {"main_frame", "main_card", "urls_section", "urls_frame", "trailer_card",
        "custom_poster_card", "save_card", "custom_dl_card", "icon_card", "dubsub_card",
        "action_frame", "progress_frame", "log_card", "progress_bar"}) {
    EXPECT_NE(window().findChild<QWidget*>(q(name)), nullptr) << name;
  }
  EXPECT_EQ(find<QLabel>("version_label").text(), q("نسخه 6.5.2"));
  EXPECT_EQ(find<QWidget>("main_frame").property("namedStyle"), q("Modern.TFrame"));
  EXPECT_EQ(find<QWidget>("main_card").property("namedStyle"), q("Card.TFrame"));
  EXPECT_EQ(find<QWidget>("action_frame").property("namedStyle"), q("Modern.TFrame"));
}

// A window shorter than its cards scrolls them as one page: every part keeps its natural size
// (the log its five lines) and can be scrolled to, the advertisement strip stays in place.
TEST_F(MainWindowTest, AShortWindowScrollsThePageWithEveryPartAtItsSize) {
  window().show();
  window().resize(800, 500);
  // A resize leaves part of the layout work to posted events; the sizes and scroll ranges below
  // are read after the event loop has had time for it.
  wait_for(20);
  auto& page = find<QScrollArea>("page_scroll");
  const QWidget& content = *page.widget();
  EXPECT_GT(page.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(page.horizontalScrollBar()->maximum(), 0) << "no part is wider than the window";
  EXPECT_GE(content.height(), content.minimumSizeHint().height());
  const QWidget& log_card = find<QWidget>("log_card");
  EXPECT_LE(log_card.mapTo(&content, QPoint(0, log_card.height())).y(), content.height())
      << "the log card, the last part, ends inside the page";
  auto& log = find<QPlainTextEdit>("text_log");
  // Whole lines are counted, because integer division drops a partly visible one: at a line
  // spacing of 17 pixels a viewport of 85 gives 5 and one of 84 gives 4.
  EXPECT_GE(log.viewport()->height() / log.fontMetrics().lineSpacing(), 5);
  // The whole pane (ensureWidgetVisible would take its cursor line only).
  const QRect place(log.mapTo(page.widget(), QPoint(0, 0)), log.size());
  // ensureVisible takes a point and margins around it, so the pane is given as its centre and half
  // its size. The + 1 makes up for the halves being rounded down: a pane 101 pixels high gets a
  // margin of 51 around its centre.
  page.ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + 1,
                     place.height() / 2 + 1);
  wait_for(20);
  // The pane is mapped again, now to the viewport, because these coordinates move with scrolling
  // while `place` is fixed in the page's content.
  EXPECT_TRUE(
      page.viewport()->rect().contains(QRect(log.mapTo(page.viewport(), QPoint(0, 0)), log.size())))
      << "scrolling the page shows the whole log";
  // No button is squeezed below the width its text needs.
  for (const QPushButton* button : window().findChildren<QPushButton*>()) {
    EXPECT_GE(button->width(), button->minimumSizeHint().width()) << button->text().toStdString();
  }
}

TEST_F(MainWindowTest, ButtonsCarryTheirRolesAndAreEnabled) {
  struct Case {
    const char* name;
    const char* role;
    bool enabled;
  };
  for (const Case& c :
       {Case{"add_url_field_button", "primary", true}, Case{"paste_link_list_button", "info", true},
        Case{"remove_url_field_button", "secondary", true},
        Case{"clear_url_fields_button", "danger", true},
        Case{"select_custom_poster_button", "primary", true},
        Case{"clear_custom_poster_button", "danger", true},
        Case{"browse_save_path_button", "secondary", true},
        Case{"copy_custom_url_button", "secondary", true},
        Case{"paste_custom_url_button", "info", true},
        Case{"clear_custom_url_button", "danger", true},
        Case{"download_idm_button", "primary", true},
        Case{"download_internal_button", "success", true}, Case{"build_button", "success", true},
        Case{"share_button", "info", true}, Case{"clear_log_button", "danger", true}}) {
    const auto& button = find<QPushButton>(c.name);
    EXPECT_EQ(button.property("role"), q(c.role)) << c.name;
    EXPECT_EQ(button.property("themed"), true) << c.name;
    EXPECT_EQ(button.isEnabled(), c.enabled) << c.name;
  }
  // property() answers an invalid QVariant for a dynamic property that was not set, so this tells
  // "not themed at all" from "themed is false".
  EXPECT_FALSE(find<QLabel>("folder_path_label").property("themed").isValid())
      << "labels stay classic";
}

TEST_F(MainWindowTest, SwitchesStartOnAndSubtitled) {
  EXPECT_TRUE(window().trailer_enabled());
  EXPECT_TRUE(window().make_icon_enabled());
  EXPECT_EQ(window().dubsub_mode(), q("sub"));
  // The test relies on the order of the children: the first radio button selects "dub", the second
  // "sub". It clicks the first one first, since "sub" is already on and clicking it would change
  // nothing.
  auto radios = find<QWidget>("dubsub_card").findChildren<QRadioButton*>();
  ASSERT_EQ(radios.size(), 2);
  radios[0]->click();
  EXPECT_EQ(window().dubsub_mode(), q("dub"));
  EXPECT_FALSE(radios[1]->isChecked()) << "exactly one of the two";
  radios[1]->click();
  EXPECT_EQ(window().dubsub_mode(), q("sub"));
  find<QCheckBox>("var_trailer").click();
  EXPECT_FALSE(window().trailer_enabled());
}

// The pin marks the default Downloads folder and goes away with the first folder taken from the
// dialog. The entry and the line above it are separate: typed text reaches the entry and the
// dialog's start folder, but the line changes only when a folder is picked.
TEST_F(MainWindowTest, SaveLocationLineKeepsThePinUntilAFolderIsChosen) {
  auto& label = find<QLabel>("folder_path_label");
  auto& entry = find<QLineEdit>("entry_save_path");
  const QString downloads = QDir::toNativeSeparators(QDir::homePath() + q("/Downloads"));
  EXPECT_EQ(entry.text(), downloads);
  // The path stands in isolates, so that it reads left to right inside the Persian line.
  EXPECT_EQ(label.text(), q("📍 مسیر ذخیره: \u2066") + downloads + q("\u2069"));

  entry.setText(q("/typed/by/hand"));
  EXPECT_EQ(label.text(), q("📍 مسیر ذخیره: \u2066") + downloads + q("\u2069"))
      << "typing leaves the line";

  // An empty string as the scripted answer plays the user cancelling the folder dialog.
  dialogs_.pick_next(QString());
  window().save_card().browse_save_path();
  EXPECT_EQ(dialogs_.shown().back().text, q("/typed/by/hand")) << "starts in the typed folder";
  EXPECT_EQ(entry.text(), q("/typed/by/hand")) << "cancel changes nothing";

  const QString chosen = QString::fromStdString(app_.root().string());
  dialogs_.pick_next(chosen);
  find<QPushButton>("browse_save_path_button").click();
  EXPECT_EQ(entry.text(), chosen);
  EXPECT_EQ(label.text(), q("مسیر ذخیره: \u2066") + chosen + q("\u2069"));
}

TEST_F(MainWindowTest, DirectLinkPasteCopyAndClearUseTheClipboard) {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  auto& field = find<QLineEdit>("entry_custom_url");
  DirectDownloadCard& card = window().direct_download_card();

  field.setText(q("old"));
  clipboard.setText(q("  https://reelnest.example/files/movie.mkv \n"));
  find<QPushButton>("paste_custom_url_button").click();
  EXPECT_EQ(field.text(), q("https://reelnest.example/files/movie.mkv"));

  clipboard.clear();
  card.on_paste_custom_url();
  EXPECT_EQ(field.text(), q("https://reelnest.example/files/movie.mkv"))
      << "an empty clipboard changes nothing";

  field.setText(q("  https://reelnest.example/a.zip  "));
  find<QPushButton>("copy_custom_url_button").click();
  EXPECT_EQ(clipboard.text(), q("https://reelnest.example/a.zip"));

  for (const char* blank : {"", "   "}) {
    // The clipboard is filled again in each round, so both blank texts are tried against a known
    // content.
    clipboard.setText(q("kept"));
    field.setText(q(blank));
    card.on_copy_custom_url();
    EXPECT_EQ(clipboard.text(), q("kept")) << "blank copy leaves the clipboard: '" << blank << "'";
  }

  field.setText(q("x"));
  find<QPushButton>("clear_custom_url_button").click();
  EXPECT_EQ(field.text(), QString());

  const QStringList lines = log_lines();
  // Six actions leave three lines: the paste, the copy and the clearing. The paste from an empty
  // clipboard and the two blank copies write nothing to the log.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], q("[15:09:26] لینک از کلیپبورد چسبانده شد ✅"));
  EXPECT_EQ(lines[1], q("[15:09:26] لینک در کلیپبورد کپی شد ✅"));
  EXPECT_EQ(lines[2], q("[15:09:26] فیلد لینک پاک شد"));
}

TEST_F(MainWindowTest, DirectDownloadsGoToTheLastTitleFolderOnceOneIsBuilt) {
  find<QLineEdit>("entry_custom_url").setText(q(" https://reelnest.example/f.rar "));
  find<QLineEdit>("entry_save_path").setText(q(" /saves "));
  // Without a built title the target comes from the two fields, with the blanks around both texts
  // cut off.
  DirectDownloadTarget target = window().direct_download_target();
  EXPECT_EQ(target.link, q("https://reelnest.example/f.rar"));
  EXPECT_EQ(target.destination, q("/saves"));

  // The save field still holds " /saves ", so the next answer shows that the last title's folder
  // goes before the typed one. Its Persian name also takes the path through the conversion to
  // QString.
  state_.last_movie_folder = app_.root() / "فیلم (2020)";
  target = window().direct_download_target();
  EXPECT_EQ(target.destination, QString::fromStdString((app_.root() / "فیلم (2020)").string()));
}

}  // namespace
}  // namespace reelnest::gui::test
