// The main window as start-up builds it (menu bar and advertisement strip included), measured
// at the smallest and the start-up size, in both looks, with few and many link rows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>

#include "gui/kit/dialog_provider.h"
#include "gui/kit/link_list.h"
#include "gui/kit/text_direction.h"
#include "gui/kit/themes.h"
#include "gui/shell/main_window.h"
#include "gui/shell/startup.h"
#include "scripted_dialogs.h"
#include "support/fake_http_server.h"
#include "support/temp_dir.h"

namespace reelnest::gui::test {
namespace {

QString q(const char* utf8) {
  return QString::fromUtf8(utf8);
}

void settle() {
  for (int i = 0; i < 10; ++i) {
    QApplication::processEvents();
  }
}

QRect in_window(const QWidget& widget, const QWidget& window) {
  return {widget.mapTo(&window, QPoint(0, 0)), widget.size()};
}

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
  ~StartedWindowTest() override {
    program_.reset();
    ::unsetenv("APPDATA");
  }

  MainWindow& window() { return program_->window(); }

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
    const QWidget* rows = window().findChild<QScrollArea*>("urls_scroll")->viewport();
    std::vector<QWidget*> controls;
    for (QWidget* widget : window().findChildren<QWidget*>()) {
      const bool control = qobject_cast<QLabel*>(widget) ||
                           qobject_cast<QAbstractButton*>(widget) ||
                           qobject_cast<QLineEdit*>(widget) ||
                           widget->objectName() == QLatin1String("progress_bar") ||
                           widget->objectName() == QLatin1String("text_log");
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

std::string name_of(const Layout& l) {
  return std::to_string(l.width) + "x" + std::to_string(l.height) + ", " + std::to_string(l.rows) +
         " rows, " + (l.dark ? "dark" : "start-up look");
}

class StartedWindowLayoutTest : public StartedWindowTest,
                                public ::testing::WithParamInterface<Layout> {};

TEST_P(StartedWindowLayoutTest, RowsKeepTheirHeightAndNothingIsClippedOrOverlaps) {
  const Layout layout = GetParam();
  SCOPED_TRACE(name_of(layout));
  lay_out(layout.width, layout.height, layout.rows, layout.dark);
  ASSERT_EQ(window().size(), QSize(layout.width, layout.height));

  // Every row keeps its natural height and the 5 pixels below it; the view scrolls the rest.
  auto& view = *window().findChild<QScrollArea*>("urls_scroll");
  const auto& rows = window().link_list().url_entries();
  const int row_height = rows.front().frame->sizeHint().height();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].frame->height(), row_height) << "row " << i;
    EXPECT_GE(rows[i].entry->height(), rows[i].entry->sizeHint().height()) << "row " << i;
    if (i > 0) {
      EXPECT_EQ(rows[i].frame->y() - rows[i - 1].frame->y(), row_height + 5) << "row " << i;
    }
  }
  const int all_rows = layout.rows * (row_height + 5);
  EXPECT_GE(view.viewport()->height(), std::min(all_rows, row_height + 5))
      << "at least one whole row shows";
  EXPECT_LE(view.viewport()->height(), all_rows) << "no empty space below the rows";
  EXPECT_EQ(view.verticalScrollBar()->maximum() > 0, view.viewport()->height() < all_rows);
  const QRect last = in_window(*rows.back().frame, *view.viewport());
  EXPECT_TRUE(view.viewport()->rect().contains(last)) << "the newest row is scrolled into view";

  // Every other control has its natural height, lies inside the window and its parent, shows
  // its whole text and overlaps no other control.
  const QRect window_rect = window().rect();
  const std::vector<QWidget*> controls = shown_controls();
  for (QWidget* control : controls) {
    const std::string what =
        control->objectName().toStdString() + " " +
        (qobject_cast<QLabel*>(control) ? qobject_cast<QLabel*>(control)->text().toStdString()
         : qobject_cast<QAbstractButton*>(control)
             ? qobject_cast<QAbstractButton*>(control)->text().toStdString()
             : std::string());
    const QRect rect = in_window(*control, window());
    EXPECT_GE(control->height(), control->minimumSizeHint().height()) << what;
    if (control->hasHeightForWidth()) {
      EXPECT_GE(control->height(), control->heightForWidth(control->width())) << what;
    } else if (!qobject_cast<QPlainTextEdit*>(control)) {
      EXPECT_GE(control->height(), control->sizeHint().height()) << what;
    }
    EXPECT_TRUE(window_rect.contains(rect)) << what;
    EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry())) << what;
    if (auto* label = qobject_cast<QLabel*>(control); label && !label->wordWrap()) {
      const int text_width = label->fontMetrics().horizontalAdvance(label->text());
      EXPECT_GE(label->contentsRect().width(), text_width) << what;
    }
    for (QWidget* other : controls) {
      if (other != control && !control->isAncestorOf(other) && !other->isAncestorOf(control)) {
        EXPECT_FALSE(rect.intersects(in_window(*other, window())))
            << what << " overlaps " << other->objectName().toStdString();
      }
    }
  }

  // The direct-download card: its two button rows do not touch, its buttons stay inside it.
  auto& card = *window().findChild<QWidget*>("custom_dl_card");
  const QRect copy = in_window(*window().findChild<QWidget*>("copy_custom_url_button"), window());
  const QRect idm = in_window(*window().findChild<QWidget*>("download_idm_button"), window());
  EXPECT_GT(idm.top(), copy.bottom() + 1);
  EXPECT_TRUE(in_window(card, window()).contains(copy));

  // The log shows five lines at the start-up size, three at the least.
  auto& log = *window().findChild<QPlainTextEdit*>("text_log");
  const int lines = log.viewport()->height() / log.fontMetrics().lineSpacing();
  EXPECT_GE(lines, layout.height >= 1000 ? 5 : 3)
      << "main card " << window().findChild<QWidget*>("main_card")->height() << " of max "
      << window().findChild<QWidget*>("main_card")->maximumHeight() << " hint "
      << window().findChild<QWidget*>("main_card")->sizeHint().height() << " scroll hint "
      << window().findChild<QWidget*>("urls_scroll")->sizeHint().height() << " min "
      << window().findChild<QWidget*>("urls_scroll")->minimumSizeHint().height() << ", log card "
      << window().findChild<QWidget*>("log_card")->height() << " hint "
      << window().findChild<QWidget*>("log_card")->sizeHint().height();

  if (layout.width >= 800) {
    auto& link = *window().findChild<QLineEdit*>("entry_custom_url");
    EXPECT_GE(link.contentsRect().width(), 30 * link.fontMetrics().averageCharWidth())
        << "the direct link shows 30 characters";
  }
}

std::vector<Layout> layouts() {
  std::vector<Layout> all;
  for (const bool dark : {false, true}) {
    for (const QSize size : {QSize(750, 950), QSize(800, 1000)}) {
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
  const int before = view.verticalScrollBar()->value();
  view.verticalScrollBar()->setValue(0);
  EXPECT_NE(before, 0) << "the 50th row was scrolled into view";
  auto& strip = *window().findChild<QWidget*>("advertisement_strip");
  EXPECT_LE(in_window(strip, window()).bottom(), window().height() - 1);
  EXPECT_GE(window().findChild<QWidget*>("url_row")->height(),
            window().findChild<QWidget*>("url_row")->sizeHint().height());
}

// Every Persian text runs right to left, each in its own widget; the window's layouts, the order
// of its buttons and the log's scroll bar stay left to right.
TEST_F(StartedWindowTest, PersianTextsRunRightToLeftInsideALeftToRightWindow) {
  lay_out(800, 1000, 1, false);
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(window().layoutDirection(), Qt::LeftToRight);

  int buttons = 0;
  for (const QAbstractButton* button : window().findChildren<QAbstractButton*>()) {
    if (is_persian(button->text())) {
      ++buttons;
      EXPECT_EQ(button->layoutDirection(), Qt::RightToLeft) << button->text().toStdString();
    }
  }
  EXPECT_GE(buttons, 16) << "buttons, check boxes and radio buttons";
  for (const QAction* action : window().menuBar()->actions()) {
    ASSERT_NE(action->menu(), nullptr);
    EXPECT_EQ(action->menu()->layoutDirection(), Qt::RightToLeft) << action->text().toStdString();
  }
  for (const QLabel* label : window().findChildren<QLabel*>()) {
    if (is_persian(label->text()) && !label->wordWrap()) {
      EXPECT_TRUE(label->text().isRightToLeft()) << label->text().toStdString();
    }
  }

  auto& log = *window().findChild<QPlainTextEdit*>("text_log");
  const QTextOption option = log.document()->defaultTextOption();
  EXPECT_EQ(option.textDirection(), Qt::RightToLeft);
  EXPECT_EQ(option.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
  EXPECT_GT(log.verticalScrollBar()->mapTo(&window(), QPoint(0, 0)).x(),
            log.viewport()->mapTo(&window(), QPoint(0, 0)).x())
      << "the scroll bar stays on the right";

  auto& advertisement = *window().findChild<QLabel*>("advertisement_label");
  EXPECT_EQ(advertisement.layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(advertisement.alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight | Qt::AlignAbsolute);

  const auto x_of = [this](const char* name) {
    return window().findChild<QWidget*>(name)->mapTo(&window(), QPoint(0, 0)).x();
  };
  EXPECT_GT(x_of("add_url_field_button"), x_of("remove_url_field_button"));
  EXPECT_GT(x_of("remove_url_field_button"), x_of("clear_url_fields_button"));
  EXPECT_GT(x_of("custom_dl_card"), x_of("save_card")) << "the cards keep their places";
}

// The boxes the program opens run right to left and carry Qt's buttons in Persian.
TEST_F(StartedWindowTest, MessageBoxesAreRightToLeftWithPersianButtons) {
  QtDialogProvider boxes;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  QStringList button_texts;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    direction = box->layoutDirection();
    for (const QAbstractButton* button : box->buttons()) {
      button_texts << button->text();
    }
    box->button(QMessageBox::No)->click();
  });
  EXPECT_FALSE(boxes.ask_yes_no(&window(), q("خطا"), q("message: فایل پیدا نشد")));
  EXPECT_EQ(direction, Qt::RightToLeft);
  ASSERT_EQ(button_texts.size(), 2);
  for (const QString& text : button_texts) {
    EXPECT_TRUE(is_persian(text)) << text.toStdString() << " is Qt's English text";
  }
}

}  // namespace
}  // namespace reelnest::gui::test
