/*
 * Drives the custom poster card through the real window, with a scripted file dialog in place of
 * the user's choice. Each step is then checked in the places it shows: the label, the icon and
 * their colours, the chosen path in the shared state, and the log.
 */
#include <QLabel>
#include <QPushButton>

#include "gui/app/custom_poster_card.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

// Polishing applies the style to the widget; before that the palette may not yet hold the colour
// the label is drawn in.
QString colour_of(QLabel& label) {
  label.ensurePolished();
  return label.palette().color(QPalette::WindowText).name();
}

using CustomPosterTest = WindowTest;

TEST_F(CustomPosterTest, ChoosingAndClearingShowTheStatusAndLogIt) {
  auto& label = find<QLabel>("custom_poster_label");
  auto& icon = find<QLabel>("status_icon");
  EXPECT_EQ(label.text(), q("هیچ پوستری انتخاب نشده"));
  EXPECT_EQ(icon.text(), q("📄"));
  EXPECT_EQ(colour_of(label), q("#7f8c8d"));

  const QString file = QString::fromStdString((app_.root() / "پوستر من.png").string());
  dialogs_.pick_next(file);
  find<QPushButton>("select_custom_poster_button").click();
  EXPECT_EQ(dialogs_.shown().back().title, q("انتخاب پوستر کاستوم"));
  EXPECT_EQ(dialogs_.shown().back().text, q("Image Files (*.jpg *.jpeg *.png *.bmp *.webp)"));
  EXPECT_EQ(state_.custom_poster_path, app_.root() / "پوستر من.png");
  EXPECT_EQ(label.text(), q("📁 پوستر من.png"));
  EXPECT_EQ(icon.text(), q("✅"));
  EXPECT_EQ(colour_of(label), q("#27ae60"));
  EXPECT_EQ(colour_of(icon), q("#27ae60"));

  // An empty name is what a cancelled file dialog returns; the earlier choice must survive it.
  dialogs_.pick_next(QString());
  window().custom_poster_card().select_custom_poster();
  EXPECT_EQ(state_.custom_poster_path, app_.root() / "پوستر من.png") << "cancel keeps it";

  find<QPushButton>("clear_custom_poster_button").click();
  EXPECT_FALSE(state_.custom_poster_path);
  EXPECT_EQ(label.text(), q("هیچ پوستری انتخاب نشده"));
  EXPECT_EQ(icon.text(), q("📄"));
  EXPECT_EQ(colour_of(icon), q("#7f8c8d"));
  // The whole list is compared, so the cancelled choice must not have written a line.
  EXPECT_EQ(log_lines(), (QStringList{q("[15:09:26] 🎨 پوستر کاستوم انتخاب شد: پوستر من.png"),
                                      q("[15:09:26] 🗑 پوستر کاستوم پاک شد")}));
}

// Resetting through the window's interface, unlike the clear button, must stay silent.
TEST_F(CustomPosterTest, TheEndOfABuildResetsTheStatusWithoutALine) {
  dialogs_.pick_next(q("/posters/a.jpg"));
  window().custom_poster_card().select_custom_poster();
  window().ui().show_no_custom_poster();
  EXPECT_EQ(find<QLabel>("custom_poster_label").text(), q("هیچ پوستری انتخاب نشده"));
  EXPECT_EQ(colour_of(find<QLabel>("status_icon")), q("#7f8c8d"));
  // The one line comes from choosing the poster.
  EXPECT_EQ(log_lines().size(), 1);
}

}  // namespace
}  // namespace reelnest::gui::test
