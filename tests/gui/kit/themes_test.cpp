/*
 * Switches the window between its start-up look, the light theme and the dark theme and compares
 * rendered pixels and palette colours. The fixture adds a frame of plain buttons and a label to
 * the window's own themed widgets, so that the recolouring of the former and the stability of the
 * latter can both be seen. Several tests switch more than once, since colours set by one theme
 * must not survive into the next.
 */
#include "gui/kit/themes.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/kit/theme_colours.h"
#include "gui/shell/advertisement_strip.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

// The colour drawn near the widget's lower right corner in its rendered window: what shows
// behind a widget without a background of its own, too.
QColor background_of(QWidget& widget) {
  QWidget& window = *widget.window();
  window.ensurePolished();
  const QImage image = window.grab().toImage();
  // Three pixels in from the right and bottom edges keeps clear of the text: on a 160 x 30 button
  // that is the point (157, 27), mapped to window coordinates because the whole window was
  // grabbed.
  const QPoint corner = widget.mapTo(&window, QPoint(widget.width() - 3, widget.height() - 3));
  return image.pixelColor(corner);
}

class ThemesTest : public WindowTest {
 protected:
  ThemesTest() {
    window().resize(800, 1000);
    classic_ = new QFrame(window().centralWidget());
    auto* layout = new QVBoxLayout(classic_);
    for (const char* text :
         {"🗑 پاک کردن همه", "➖ حذف آخرین", "⬇️ دانلود داخلی",
          "🚀 ساخت پوشه و دانلود", "➕ افزودن لینک", " ذخیره و حذف "}) {
      auto* button = new QPushButton(q(text), classic_);
      button->setFixedSize(160, 30);
      layout->addWidget(button);
    }
    label_ = new QLabel(q("برچسب"), classic_);
    label_->setFixedSize(100, 30);
    layout->addWidget(label_);
    // Laid over the page rather than below it, where it would take the cards' height.
    classic_->adjustSize();
    build_advertisement_strip(window(), q("تبلیغ"), app::built_in_settings());
    window().show();
  }
  // The central widget is the frame's parent and so deletes it with everything in it; these
  // pointers only borrow.
  QFrame* classic_;
  QLabel* label_;
};

TEST_F(ThemesTest, ButtonLabelsAreToldApartDangerFirst) {
  EXPECT_EQ(light_button_kind(q("  🗑 پاک کردن همه ")), QStringLiteral("danger"));
  EXPECT_EQ(light_button_kind(q("خطر")), QStringLiteral("danger"));
  // Holds the word for delete as well as the word for save, and counts as danger.
  EXPECT_EQ(light_button_kind(q("💾 ذخیره و حذف")), QStringLiteral("danger"));
  EXPECT_EQ(light_button_kind(q("⬇️ دانلود داخلی")), QStringLiteral("success"));
  EXPECT_EQ(light_button_kind(q("🚀 ساخت پوشه")), QStringLiteral("success"));
  EXPECT_EQ(light_button_kind(q("➕ افزودن لینک")), QStringLiteral("neutral"));
}

TEST_F(ThemesTest, TheLightThemeRecoloursClassicWidgetsAndMakesTheFramesCards) {
  const QColor themed_before = background_of(find<QPushButton>("add_url_field_button"));
  set_light_theme(window());
  const QList<QPushButton*> buttons = classic_->findChildren<QPushButton*>();
  // In the order the fixture creates the buttons, which findChildren keeps: two that delete, two
  // that download, one that adds, and save-and-delete.
  const char* expected[] = {"#fbeeea", "#fbeeea", "#eafaf1", "#eafaf1", "#f3f6fa", "#fbeeea"};
  for (int i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(background_of(*buttons[i]).name(), QString::fromLatin1(expected[i]))
        << buttons[i]->text().toStdString();
  }
  EXPECT_EQ(buttons[0]->palette().color(QPalette::ButtonText).name(), QStringLiteral("#c0392b"));
  EXPECT_EQ(buttons[2]->palette().color(QPalette::ButtonText).name(), QStringLiteral("#1e7b45"));
  EXPECT_EQ(background_of(*label_).name(), QStringLiteral("#ffffff"));
  EXPECT_EQ(label_->palette().color(QPalette::WindowText).name(), QStringLiteral("#2c3e50"));
  for (const char* frame : {"main_frame", "action_frame", "progress_frame", "main_card"}) {
    EXPECT_EQ(background_of(find<QFrame>(frame)).name(), QStringLiteral("#ffffff")) << frame;
  }
  EXPECT_EQ(window().palette().color(QPalette::Window).name(), QStringLiteral("#f3f6fa"));
  EXPECT_EQ(background_of(*window().centralWidget()).name(), QStringLiteral("#f3f6fa"));
  EXPECT_EQ(background_of(find<QPushButton>("add_url_field_button")), themed_before)
      << "themed buttons keep their look";
  auto& advertisement = find<QLabel>("advertisement_label");
  EXPECT_EQ(advertisement.palette().color(QPalette::WindowText).name(), QStringLiteral("#6c47d9"));
}

TEST_F(ThemesTest, DarkThenLightPutsTheWholeLightTableBack) {
  set_dark_theme(window());
  EXPECT_EQ(background_of(find<QFrame>("main_card")).name(), QStringLiteral("#222222"));
  EXPECT_EQ(background_of(find<QPushButton>("add_url_field_button")).name(),
            QStringLiteral("#375a7f"));
  set_light_theme(window());
  EXPECT_EQ(qobject_cast<QProxyStyle*>(QApplication::style())->baseStyle()->name(),
            QStringLiteral("fusion"));
  EXPECT_EQ(background_of(find<QFrame>("main_card")).name(), QStringLiteral("#ffffff"));
  EXPECT_NE(background_of(find<QPushButton>("add_url_field_button")).name(),
            QStringLiteral("#375a7f"));
  // The plain widgets have been through the light theme by now, so a light background left on the
  // button would show as #fbeeea instead of the dark #38404a.
  set_dark_theme(window());
  QPushButton& danger = *classic_->findChildren<QPushButton*>().first();
  EXPECT_EQ(background_of(danger).name(), QStringLiteral("#38404a"))
      << "the light walk's colours go with the light theme";
  EXPECT_EQ(background_of(*label_).name(), QStringLiteral("#222222")) << "no light box";
  set_light_theme(window());
  EXPECT_EQ(background_of(find<QFrame>("log_card")).name(), QStringLiteral("#ffffff"));
  EXPECT_EQ(background_of(danger).name(), QStringLiteral("#fbeeea"));
}

TEST_F(ThemesTest, TheLightThemeLooksTheSameAfterTheDarkOneAndItsCheckBoxesAreNotViolet) {
  set_light_theme(window());
  // A picture of the whole window catches leftovers in size or spacing as well as in colour.
  const QImage first = window().grab().toImage();
  set_dark_theme(window());
  set_light_theme(window());
  EXPECT_EQ(window().grab().toImage(), first) << "light, dark, light: the same light look";

  // The check box's box is the style's square one, not a violet disc.
  QCheckBox& trailer = find<QCheckBox>("var_trailer");
  const QImage box = trailer.grab().toImage();
  int violet = 0;
  for (int y = 0; y < box.height(); ++y) {
    for (int x = 0; x < box.width(); ++x) {
      const QColor pixel = box.pixelColor(x, y);
      // Adds 1 when the pixel is strongly blue with little red and green: the violet #6c47d9 (108,
      // 71, 217) counts, the dark theme's button blue #375a7f (55, 90, 127) does not, its blue
      // being under 150.
      violet += pixel.blue() > 150 && pixel.red() < 140 && pixel.green() < 110;
    }
  }
  EXPECT_EQ(violet, 0);
}

TEST_F(ThemesTest, DisabledControlsLookDisabledInEveryTheme) {
  // Start-up has no function to call and must stay first: once a theme is set, the table has no
  // way back to the start-up look.
  const struct {
    const char* name;
    void (*theme)(QMainWindow&);
  } themes[] = {{"start-up", nullptr}, {"light", set_light_theme}, {"dark", set_dark_theme}};
  QCheckBox& trailer = find<QCheckBox>("var_trailer");
  for (const auto& t : themes) {
    if (t.theme != nullptr) {
      t.theme(window());
    }
    trailer.setEnabled(true);
    // Read while enabled and used for both ratios, so only the text colour differs between them.
    const QColor background = background_of(trailer);
    const QColor enabled = trailer.palette().color(QPalette::WindowText);
    const QImage enabled_look = trailer.grab().toImage();
    trailer.setEnabled(false);
    const QColor disabled = trailer.palette().color(QPalette::Disabled, QPalette::WindowText);
    // A disabled label must lose more than half its contrast: if the enabled text has 12:1, the
    // disabled one has to be under 6:1.
    EXPECT_LT(contrast_ratio(disabled, background), contrast_ratio(enabled, background) / 2)
        << t.name << ": " << disabled.name().toStdString();
    EXPECT_NE(trailer.grab().toImage(), enabled_look) << t.name;
  }
  trailer.setEnabled(true);
}

}  // namespace
}  // namespace reelnest::gui::test
