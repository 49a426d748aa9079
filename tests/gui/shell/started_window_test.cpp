// The main window as start-up builds it (menu bar and advertisement strip included), measured
// at the smallest and the start-up size, in both looks, with few and many link rows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>

#include "core/store/user_settings.h"
#include "gui/batch/save_card.h"
#include "gui/kit/dialog_provider.h"
#include "gui/kit/link_list.h"
#include "gui/kit/text_direction.h"
#include "gui/kit/themes.h"
#include "gui/shell/main_window.h"
#include "gui/shell/startup.h"
#include "gui/shell/switch_cards.h"
#include "scripted_dialogs.h"
#include "support/fake_http_server.h"
#include "support/temp_dir.h"
#include "support/test_app.h"

namespace reelnest::gui::test {
namespace {

QString q(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Several rounds, because laying out one widget can post a new layout request to its parent. It
// handles pending events only and does not wait for timers or servers.
void settle() {
  for (int i = 0; i < 10; ++i) {
    QApplication::processEvents();
  }
}

// The result is in the coordinates of `window`, which must be a parent of the widget. As with any
// QRect, bottom() is the last row inside: a widget at y 100 and 30 high ends at 129, which is why
// some checks below add or subtract one.
QRect in_window(const QWidget& widget, const QWidget& window) {
  return {widget.mapTo(&window, QPoint(0, 0)), widget.size()};
}

// Starts the real program with a temporary data folder and a local site for the advertisement. The
// data folder belongs to the fixture and not to the program, so a test can end the program and
// start it again on the same settings.
class StartedWindowTest : public ::testing::Test {
 protected:
  StartedWindowTest() {
    ::setenv("APPDATA", appdata_.path().c_str(), 1);
    reelnest::test::FakeRoute page;
    page.content_type = "text/html; charset=utf-8";
    page.body =
        "<p>نسخه حرفه‌ای ریلنست با تخفیف؛ همین حالا تهیه "
        "کنید!</p>";
    site_.serve("/reelnestad-text.html", page);
    // Comes last, after the advertisement page is served and APPDATA is set, because the program
    // may ask for both as soon as it runs.
    start();
  }
  ~StartedWindowTest() override {
    // Ends the program while the dialogs, the site and the data folder it was started with are
    // still there.
    program_.reset();
    ::unsetenv("APPDATA");
  }

  // Can be called again for the next start of the program, but program_ must be reset before: the
  // new program is built before the assignment would destroy the old one, and the two would live
  // side by side on one data folder.
  void start() {
    const std::string site = site_.base_url();
    program_ = start_reelnest(
        dialogs_, appdata_.path(), [site](const char* name) -> std::optional<std::string> {
          if (std::string_view(name) == "REELNEST_SITE_URL") {
            return site;
          }
          if (std::string_view(name) == "REELNEST_TMDB_API_KEY") {
            return "0123456789abcdef0123456789abcdef";  // no first-start prompt
          }
          return std::nullopt;
        });
  }

  MainWindow& window() { return program_->window(); }

  // Brings the window to the wanted state and leaves it shown with its layout settled. It works in
  // one direction only: dark is switched on but not off, and rows are added but not removed, so it
  // is meant for a freshly started program.
  void lay_out(int width, int height, int rows, bool dark) {
    if (dark) {
      set_dark_theme(window());
    }
    while (static_cast<int>(window().link_list().url_entries().size()) < rows) {
      window().link_list().add_url_field();
    }
    window().resize(width, height);
    window().show();
    settle();
  }

  // The widgets that show something, outside the scrolled link rows.
  std::vector<QWidget*> shown_controls() {
    // Rows inside the link list may be cut off by its view, so they get checks of their own and
    // are left out here.
    const QWidget* rows = window().findChild<QScrollArea*>("urls_scroll")->viewport();
    std::vector<QWidget*> controls;
    for (QWidget* widget : window().findChildren<QWidget*>()) {
      const bool control = qobject_cast<QLabel*>(widget) ||
                           qobject_cast<QAbstractButton*>(widget) ||
                           qobject_cast<QLineEdit*>(widget) ||
                           widget->objectName() == QLatin1String("progress_bar") ||
                           widget->objectName() == QLatin1String("text_log");
      // Children of the menu bar are skipped as well; Qt places those itself.
      if (control && widget->isVisible() && !rows->isAncestorOf(widget) &&
          !qobject_cast<QMenuBar*>(widget->parentWidget())) {
        controls.push_back(widget);
      }
    }
    return controls;
  }

  reelnest::test::TempDir appdata_;
  reelnest::test::FakeHttpServer site_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<StartedProgram> program_;
};

struct Layout {
  int width;
  int height;
  int rows;
  bool dark;
};

// Names the case in failure messages, for example "800x1000, 4 rows, dark".
std::string name_of(const Layout& l) {
  return std::to_string(l.width) + "x" + std::to_string(l.height) + ", " + std::to_string(l.rows) +
         " rows, " + (l.dark ? "dark" : "start-up look");
}

// The parameter is added in a class of its own, so that StartedWindowTest can still serve the
// plain tests that take no layout.
class StartedWindowLayoutTest : public StartedWindowTest,
                                public ::testing::WithParamInterface<Layout> {};

TEST_P(StartedWindowLayoutTest, RowsKeepTheirHeightAndNothingIsClippedOrOverlaps) {
  const Layout layout = GetParam();
  SCOPED_TRACE(name_of(layout));
  lay_out(layout.width, layout.height, layout.rows, layout.dark);
  // If the window refused the size, for instance because its minimum is larger, all further
  // measurements would be about another case, so the test stops here.
  ASSERT_EQ(window().size(), QSize(layout.width, layout.height));

  // Every row keeps its natural height and the 5 pixels below it; the view scrolls the rest.
  auto& view = *window().findChild<QScrollArea*>("urls_scroll");
  const auto& rows = window().link_list().url_entries();
  const int row_height = rows.front().frame->sizeHint().height();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].frame->height(), row_height) << "row " << i;
    EXPECT_GE(rows[i].entry->height(), rows[i].entry->sizeHint().height()) << "row " << i;
    if (i > 0) {
      // Measured from the top of one row to the top of the next: rows of 40 pixels must be 45
      // apart.
      EXPECT_EQ(rows[i].frame->y() - rows[i - 1].frame->y(), row_height + 5) << "row " << i;
    }
  }
  // Counts the 5 pixels below the last row too. With rows of 40 pixels, 4 rows make 180 and 20
  // rows make 900, while the view needs at least 180 in the first case and 225, five rows, in the
  // second.
  const int all_rows = layout.rows * (row_height + 5);
  EXPECT_GE(view.viewport()->height(), std::min(layout.rows, 5) * (row_height + 5))
      << "five whole rows show, or all when there are fewer";
  EXPECT_LE(view.viewport()->height(), all_rows) << "no empty space below the rows";
  // Compares two conditions, so it fails both for a list that is cut off but cannot scroll and for
  // one that scrolls though all its rows fit.
  EXPECT_EQ(view.verticalScrollBar()->maximum() > 0, view.viewport()->height() < all_rows);
  const QRect last = in_window(*rows.back().frame, *view.viewport());
  EXPECT_TRUE(view.viewport()->rect().contains(last)) << "the newest row is scrolled into view";

  // Every other control has its natural height, lies inside the page (which scrolls where the
  // window is shorter) or, below it, inside the window, lies inside its parent, shows its whole
  // text and overlaps no other control.
  auto& page = *window().findChild<QScrollArea*>("page_scroll");
  const QWidget& content = *page.widget();
  EXPECT_EQ(page.horizontalScrollBar()->maximum(), 0) << "no part is wider than the window";
  // Only the start-up size promises a page without scrolling. It does so for 20 rows too, since
  // the link list scrolls inside its own view.
  if (layout.width == 800 && layout.height == 1000) {
    EXPECT_EQ(page.verticalScrollBar()->maximum(), 0)
        << "five rows, every card and the log fit the start-up size";
  }
  EXPECT_TRUE(window().rect().contains(in_window(page, window())));
  EXPECT_FALSE(
      in_window(page, window())
          .intersects(in_window(*window().findChild<QWidget*>("advertisement_strip"), window())));
  const std::vector<QWidget*> controls = shown_controls();
  for (QWidget* control : controls) {
    const std::string what =
        control->objectName().toStdString() + " " +
        (qobject_cast<QLabel*>(control) ? qobject_cast<QLabel*>(control)->text().toStdString()
         : qobject_cast<QAbstractButton*>(control)
             ? qobject_cast<QAbstractButton*>(control)->text().toStdString()
             : std::string());
    // Controls on the page are measured against the page's content, which may be taller than the
    // window; the rest, such as the strip, against the window itself.
    const bool on_page = content.isAncestorOf(control);
    const QRect rect = in_window(*control, on_page ? content : static_cast<QWidget&>(window()));
    EXPECT_GE(control->height(), control->minimumSizeHint().height()) << what;
    // A control whose height depends on its width, such as a wrapped label, is asked for the
    // height at its present width, since its size hint may be meant for another one. The log may
    // be lower than its size hint and has its own check of five lines below.
    if (control->hasHeightForWidth()) {
      EXPECT_GE(control->height(), control->heightForWidth(control->width())) << what;
    } else if (!qobject_cast<QPlainTextEdit*>(control)) {
      EXPECT_GE(control->height(), control->sizeHint().height()) << what;
    }
    EXPECT_TRUE((on_page ? content.rect() : window().rect()).contains(rect)) << what;
    // geometry() is already in the parent's coordinates, so it needs no mapping.
    EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry())) << what;
    // The width of the whole text counts only for labels on one line; a wrapped label may be
    // narrower than its text and is covered by the height check above.
    if (auto* label = qobject_cast<QLabel*>(control); label && !label->wordWrap()) {
      const int text_width = label->fontMetrics().horizontalAdvance(label->text());
      EXPECT_GE(label->contentsRect().width(), text_width) << what;
    }
    for (QWidget* other : controls) {
      // The page and the strip below it are apart (checked above); each is compared within.
      if (other != control && !control->isAncestorOf(other) && !other->isAncestorOf(control) &&
          on_page && content.isAncestorOf(other)) {
        // Both controls are on the page here, so `rect` and the other rectangle are in the same
        // coordinates.
        EXPECT_FALSE(rect.intersects(in_window(*other, content)))
            << what << " overlaps " << other->objectName().toStdString();
      }
    }
  }

  // The direct-download card: its two button rows do not touch, its buttons stay inside it.
  auto& card = *window().findChild<QWidget*>("custom_dl_card");
  const QRect copy = in_window(*window().findChild<QWidget*>("copy_custom_url_button"), window());
  const QRect idm = in_window(*window().findChild<QWidget*>("download_idm_button"), window());
  // Asks for at least one free pixel row: if the copy button ends at row 129, the lower button
  // must begin at 131 or later, which leaves row 130 empty.
  EXPECT_GT(idm.top(), copy.bottom() + 1);
  EXPECT_TRUE(in_window(card, window()).contains(copy));

  // The log shows five lines at every size.
  auto& log = *window().findChild<QPlainTextEdit*>("text_log");
  const int lines = log.viewport()->height() / log.fontMetrics().lineSpacing();
  EXPECT_GE(lines, 5) << "main card " << window().findChild<QWidget*>("main_card")->height()
                      << " of max " << window().findChild<QWidget*>("main_card")->maximumHeight()
                      << " hint " << window().findChild<QWidget*>("main_card")->sizeHint().height()
                      << " scroll hint "
                      << window().findChild<QWidget*>("urls_scroll")->sizeHint().height() << " min "
                      << window().findChild<QWidget*>("urls_scroll")->minimumSizeHint().height()
                      << ", log card " << window().findChild<QWidget*>("log_card")->height()
                      << " hint " << window().findChild<QWidget*>("log_card")->sizeHint().height();

  if (layout.width >= 800) {
    // The 750-pixel layouts are left out. The 30 characters are an estimate from the font's
    // average character width.
    auto& link = *window().findChild<QLineEdit*>("entry_custom_url");
    EXPECT_GE(link.contentsRect().width(), 30 * link.fontMetrics().averageCharWidth())
        << "the direct link shows 30 characters";
  }
}

// Two looks, five sizes and three row counts make 30 cases. 1 and 4 rows stay below the five that
// the list shows at once, 20 rows go beyond them and make it scroll.
std::vector<Layout> layouts() {
  std::vector<Layout> all;
  for (const bool dark : {false, true}) {
    // A laptop, the start-up size, 1920 x 1080 at 150 % and at 125 %, and a narrow window.
    for (const QSize size : {QSize(1366, 768), QSize(800, 1000), QSize(1280, 720), QSize(1536, 864),
                             QSize(750, 950)}) {
      for (const int rows : {1, 4, 20}) {
        all.push_back({size.width(), size.height(), rows, dark});
      }
    }
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(SizesLooksAndRows, StartedWindowLayoutTest,
                         ::testing::ValuesIn(layouts()));

TEST_F(StartedWindowTest, FiftyRowsScrollAndTheWindowStillFits) {
  lay_out(750, 950, 50, false);
  auto& view = *window().findChild<QScrollArea*>("urls_scroll");
  EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
  // Read before the bar is set back to 0; adding the last row must have moved it without any help
  // from the test.
  const int before = view.verticalScrollBar()->value();
  view.verticalScrollBar()->setValue(0);
  EXPECT_NE(before, 0) << "the 50th row was scrolled into view";
  auto& strip = *window().findChild<QWidget*>("advertisement_strip");
  // bottom() is the last row inside the strip, so in a window 950 high it may be 949 at most.
  EXPECT_LE(in_window(strip, window()).bottom(), window().height() - 1);
  EXPECT_GE(window().findChild<QWidget*>("url_row")->height(),
            window().findChild<QWidget*>("url_row")->sizeHint().height());
}

// Every Persian text runs right to left, each in its own widget; the window's layouts, the order
// of its buttons and the log's scroll bar stay left to right.
TEST_F(StartedWindowTest, PersianTextsRunRightToLeftInsideALeftToRightWindow) {
  lay_out(800, 1000, 1, false);
  // The application and the window stay left to right, so no widget can inherit the right-to-left
  // direction from them; each Persian text has to get it by itself.
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(window().layoutDirection(), Qt::LeftToRight);

  int buttons = 0;
  for (const QAbstractButton* button : window().findChildren<QAbstractButton*>()) {
    if (is_persian(button->text())) {
      ++buttons;
      EXPECT_EQ(button->layoutDirection(), Qt::RightToLeft) << button->text().toStdString();
    }
  }
  // A lower bound on the texts found, without which the loop above would also pass if it met no
  // Persian button at all.
  EXPECT_GE(buttons, 16) << "buttons, check boxes and radio buttons";
  for (const QAction* action : window().menuBar()->actions()) {
    // Stops the test before the next line would follow a null menu.
    ASSERT_NE(action->menu(), nullptr);
    EXPECT_EQ(action->menu()->layoutDirection(), Qt::RightToLeft) << action->text().toStdString();
  }
  for (const QLabel* label : window().findChildren<QLabel*>()) {
    if (is_persian(label->text()) && !label->wordWrap()) {
      // isRightToLeft goes by the first letter with a direction, so a Persian label that begins
      // with a Latin word would fail.
      EXPECT_TRUE(label->text().isRightToLeft()) << label->text().toStdString();
    }
  }

  auto& log = *window().findChild<QPlainTextEdit*>("text_log");
  const QTextOption option = log.document()->defaultTextOption();
  EXPECT_EQ(option.textDirection(), Qt::RightToLeft);
  // Without AlignAbsolute, Qt mirrors AlignRight in right-to-left text and the lines would stand
  // at the left. The mask keeps that flag, so the comparison covers it.
  EXPECT_EQ(option.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
  EXPECT_GT(log.verticalScrollBar()->mapTo(&window(), QPoint(0, 0)).x(),
            log.viewport()->mapTo(&window(), QPoint(0, 0)).x())
      << "the scroll bar stays on the right";

  auto& advertisement = *window().findChild<QLabel*>("advertisement_label");
  EXPECT_EQ(advertisement.layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(advertisement.alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight | Qt::AlignAbsolute);

  // Gives the left edge of a named widget in the window, so the greater of two numbers is the one
  // further to the right.
  const auto x_of = [this](const char* name) {
    return window().findChild<QWidget*>(name)->mapTo(&window(), QPoint(0, 0)).x();
  };
  EXPECT_GT(x_of("add_url_field_button"), x_of("remove_url_field_button"));
  EXPECT_GT(x_of("remove_url_field_button"), x_of("clear_url_fields_button"));
  EXPECT_GT(x_of("custom_dl_card"), x_of("save_card")) << "the cards keep their places";
}

// The boxes the program opens run right to left and carry Qt's buttons in Persian.
TEST_F(StartedWindowTest, MessageBoxesAreRightToLeftWithPersianButtons) {
  // The real provider is used here in place of the scripted one, because the test is about the box
  // that Qt itself shows.
  QtDialogProvider boxes;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  QStringList button_texts;
  // Set up before the question is asked, because ask_yes_no does not return while the box is open.
  // The timer fires in the event loop that the box runs, where it is the active modal widget.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    direction = box->layoutDirection();
    for (const QAbstractButton* button : box->buttons()) {
      button_texts << button->text();
    }
    // Ends the box and lets ask_yes_no return; the "No" is what makes it answer false.
    box->button(QMessageBox::No)->click();
  });
  // The message begins with a Latin word on purpose of the check on direction: the box must run
  // right to left even when its text does not start with a Persian letter.
  EXPECT_FALSE(boxes.ask_yes_no(&window(), q("خطا"), q("message: فایل پیدا نشد")));
  EXPECT_EQ(direction, Qt::RightToLeft);
  ASSERT_EQ(button_texts.size(), 2);
  for (const QString& text : button_texts) {
    EXPECT_TRUE(is_persian(text)) << text.toStdString() << " is Qt's English text";
  }
}

// The stops Tab reaches from the first link row, once round the window.
std::vector<QWidget*> tab_stops(QWidget& first) {
  std::vector<QWidget*> stops{&first};
  // The focus chain is a ring through the widgets of the window, so the walk ends when it is back
  // at the first one. The chain also holds widgets that Tab skips, and the condition inside
  // filters out those that are hidden, disabled or without tab focus.
  for (QWidget* at = first.nextInFocusChain(); at != &first; at = at->nextInFocusChain()) {
    if ((at->focusPolicy() & Qt::TabFocus) != 0 && at->isVisible() && at->isEnabled()) {
      stops.push_back(at);
    }
  }
  return stops;
}

TEST_F(StartedWindowTest, TabFollowsTheReadingOrderRightToLeftTopToBottom) {
  lay_out(800, 1000, 1, false);
  window().link_list().add_url_field();
  window().link_list().add_url_field();
  // The two new rows must be laid out and visible, or they would not count as stops.
  settle();
  const auto& rows = window().link_list().url_entries();
  const std::vector<QWidget*> stops = tab_stops(*rows.front().entry);
  // Gives the position among the stops. A name that is not there gets the position after the last
  // one, which is why the loop below also checks that each position lies inside the list.
  const auto place = [&stops](const char* name) {
    const auto found = std::find_if(stops.begin(), stops.end(), [name](const QWidget* w) {
      return w->objectName() == QLatin1String(name);
    });
    return found - stops.begin();
  };
  // Guards the direct access to the stops 1 to 3.
  ASSERT_GE(stops.size(), 4u);
  EXPECT_EQ(stops[1], rows[1].entry) << "the link rows follow each other";
  EXPECT_EQ(stops[2], rows[2].entry);
  EXPECT_EQ(stops[3]->objectName(), q("add_url_field_button"))
      << "then the buttons, from the right";
  const std::vector<const char*> reading = {"add_url_field_button",
                                            "paste_link_list_button",
                                            "remove_url_field_button",
                                            "clear_url_fields_button",
                                            "select_custom_poster_button",
                                            "var_trailer",
                                            "entry_custom_url",
                                            "entry_save_path",
                                            "build_button",
                                            "share_button",
                                            "auto_post_switch",
                                            "clear_log_button",
                                            "text_log"};
  for (std::size_t i = 1; i < reading.size(); ++i) {
    // Only the order matters, so other stops may lie between two names of the list.
    EXPECT_LT(place(reading[i - 1]), place(reading[i]))
        << reading[i - 1] << " before " << reading[i];
    EXPECT_LT(place(reading[i]), static_cast<std::ptrdiff_t>(stops.size())) << reading[i];
  }
  for (const QWidget* stop : stops) {
    // QScrollArea accepts focus by default, so one that is left unchanged would turn up here. The
    // log passes, since QPlainTextEdit is a different class.
    EXPECT_EQ(qobject_cast<const QScrollArea*>(stop), nullptr)
        << stop->objectName().toStdString() << " is a stop that shows no focus";
  }
}

// What the user chose is there again at the next start; a geometry beyond the screen is fitted
// into it.
TEST_F(StartedWindowTest, ChoicesAreRestoredAtTheNextStart) {
  lay_out(900, 700, 1, false);
  const QString folder = QString::fromStdString(appdata_.path().string());
  window().save_card().entry_save_path().setText(folder);
  window().findChild<QCheckBox*>("var_trailer")->setChecked(false);
  window().findChild<QCheckBox*>("var_make_icon")->setChecked(false);
  window().findChild<DubSubCard*>("dubsub_card")->dub_button().setChecked(true);
  // Makes sure that the choice was taken before the program ends, so a later failure points to
  // saving or restoring.
  ASSERT_EQ(window().dubsub_mode(), q("dub"));
  for (QAction* action : window().menuBar()->actions()) {
    for (QAction* entry : action->menu()->actions()) {
      // The theme entry is found by a word of its label in whichever menu it stands, so this test
      // does not depend on positions.
      if (entry->text().contains(q("دارک"))) {
        entry->trigger();
      }
    }
  }
  window().move(40, 30);
  settle();
  const QRect before = window().geometry();
  window().close();
  // The first program must be gone before start() builds the next one on the same data folder.
  program_.reset();

  start();
  MainWindow& again = window();
  EXPECT_EQ(again.save_card().entry_save_path().text(), folder);
  EXPECT_FALSE(again.trailer_enabled());
  EXPECT_FALSE(again.make_icon_enabled());
  EXPECT_EQ(again.dubsub_mode(), q("dub"));
  EXPECT_EQ(again.geometry().size(), before.size());
  EXPECT_EQ(again.geometry().topLeft(), before.topLeft());
  const store::Json kept = store::load_user_settings(program_->services().context());
  EXPECT_EQ(kept["window_choices"]["theme"], "dark");
  // Lightness runs from 0 to 255. The stored name alone would not show that the theme was also
  // applied to the new window.
  EXPECT_LT(again.palette().color(QPalette::Window).lightness(), 100) << "the dark theme is on";

  // A geometry from a larger screen that is gone now.
  store::change_user_settings(program_->services().context(), [](store::Json& settings) {
    // Wrong in several ways at once: it starts above the top edge, lies far to the right and is
    // 4000 x 3000 in size, so the window has to be both moved and made smaller.
    settings["window_choices"]["geometry"] = {
        {"x", 2500}, {"y", -400}, {"width", 4000}, {"height", 3000}, {"maximized", false}};
    settings["window_choices"]["trailer"] = "yes";  // not a switch: the start-up choice stays
  });
  // `again` refers to the window destroyed here, so from now on only window() may be used. The
  // program is not closed through its window this time, and the edited values are still in the
  // file at the next start, as the log line checked below shows.
  program_.reset();
  start();
  window().show();
  settle();
  EXPECT_TRUE(window().screen()->availableGeometry().contains(window().frameGeometry()));
  // The first run had stored false. True therefore means that the unusable text was dropped for
  // the start-up choice and that the earlier value did not come back.
  EXPECT_TRUE(window().trailer_enabled());
  const std::string log = reelnest::test::read_text(program_->services().context().paths.log_file);
  // The refused setting is reported by its full key, so the log tells which choice was not used.
  EXPECT_NE(log.find("به کار نرفت: window_choices.trailer"), std::string::npos) << log;
}

}  // namespace
}  // namespace reelnest::gui::test
