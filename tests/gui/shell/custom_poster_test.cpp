/*
 * Checks the card where the user picks a poster of their own. A path is queued for the scripted
 * picker, the selection is run by button or direct call, and the result is read from the stored
 * path, the label, the icon and the log. The picture is examined at the moment it is picked, so
 * tests write real image files for the cases that should succeed.
 */
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "core/imaging/image_codec.h"
#include "core/store/atomic_file.h"
#include "gui/shell/custom_poster_card.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

// Polishing applies the style sheet to the palette; without it the colour read could be the one
// from before styling. The result is lower-case "#rrggbb".
QString colour_of(QLabel& label) {
  label.ensurePolished();
  return label.palette().color(QPalette::WindowText).name();
}

using CustomPosterTest = WindowTest;

// A small picture the program can read, at `path`.
void write_poster(const std::filesystem::path& path) {
  // The content is PNG whatever the extension of `path`, so "a.jpg" in a later test is accepted
  // for its content and not its name.
  store::write_file_atomically(path, imaging::encode_png(imaging::Raster(20, 30, 3)));
}

TEST_F(CustomPosterTest, ChoosingAndClearingShowTheStatusAndLogIt) {
  auto& label = find<QLabel>("custom_poster_label");
  auto& icon = find<QLabel>("status_icon");
  EXPECT_EQ(label.text(), q("هیچ پوستری انتخاب نشده"));
  EXPECT_EQ(icon.text(), q("📄"));
  EXPECT_EQ(colour_of(label), q("#5d6d6e"));

  const QString file = QString::fromStdString((app_.root() / "پوستر من.png").string());
  write_poster(app_.root() / "پوستر من.png");
  // Queued before the click, because the picker opens and returns within it.
  dialogs_.pick_next(file);
  find<QPushButton>("select_custom_poster_button").click();
  EXPECT_EQ(dialogs_.shown().back().title, q("انتخاب پوستر کاستوم"));
  EXPECT_EQ(dialogs_.shown().back().text, q("فایلهای تصویر (*.jpg *.jpeg *.png *.bmp *.webp)"));
  EXPECT_EQ(state_.custom_poster_path, app_.root() / "پوستر من.png");
  EXPECT_EQ(label.text(), q("📁 پوستر من.png"));
  EXPECT_EQ(icon.text(), q("✅"));
  EXPECT_EQ(colour_of(label), q("#1e7b45"));
  EXPECT_EQ(colour_of(icon), q("#1e7b45"));

  // An empty path cancels the picker, which must leave the earlier choice in place.
  dialogs_.pick_next(QString());
  window().custom_poster_card().select_custom_poster();
  EXPECT_EQ(state_.custom_poster_path, app_.root() / "پوستر من.png") << "cancel keeps it";

  find<QPushButton>("clear_custom_poster_button").click();
  EXPECT_FALSE(state_.custom_poster_path);
  EXPECT_EQ(label.text(), q("هیچ پوستری انتخاب نشده"));
  EXPECT_EQ(icon.text(), q("📄"));
  EXPECT_EQ(colour_of(icon), q("#5d6d6e"));
  // Exactly two lines: the choice and the clearing. The cancelled pick logs nothing.
  EXPECT_EQ(log_lines(), (QStringList{q("[15:09:26] 🎨 پوستر کاستوم انتخاب شد: پوستر من.png"),
                                      q("[15:09:26] 🗑 پوستر کاستوم پاک شد")}));
}

TEST_F(CustomPosterTest, AFileThatIsNoImageIsRefusedWhenPicked) {
  for (const std::string name : {"notes.jpg", "missing.png", "cut.png"}) {
    SCOPED_TRACE(name);
    // "missing.png" matches neither branch, so that file is not written and the pick points at
    // nothing.
    if (name == "notes.jpg") {
      ::reelnest::test::write_text(app_.root() / name, "not a picture");
    } else if (name == "cut.png") {
      // The first 100 bytes keep the PNG signature and header (8 + 25 = 33 bytes) but not the
      // whole picture, so a check of the header alone would let this file through.
      store::write_file_atomically(
          app_.root() / name, imaging::encode_png(imaging::Raster(300, 300, 3)).substr(0, 100));
    }
    dialogs_.pick_next(QString::fromStdString((app_.root() / name).string()));
    window().custom_poster_card().select_custom_poster();
    // The picker is recorded first and the error after it, so the last record is "error"; an
    // accepted file would leave "file" there.
    EXPECT_EQ(dialogs_.shown().back().kind, q("error"));
    EXPECT_EQ(dialogs_.shown().back().text,
              q("فایل انتخاب‌شده تصویر معتبری نیست"));
    EXPECT_FALSE(state_.custom_poster_path);
    EXPECT_EQ(find<QLabel>("custom_poster_label").text(), q("هیچ پوستری انتخاب نشده"));
  }
  EXPECT_TRUE(log_lines().isEmpty());
}

TEST_F(CustomPosterTest, TheEndOfABuildResetsTheStatusWithoutALine) {
  write_poster(app_.root() / "a.jpg");
  dialogs_.pick_next(QString::fromStdString((app_.root() / "a.jpg").string()));
  window().custom_poster_card().select_custom_poster();
  window().ui().show_no_custom_poster();
  EXPECT_EQ(find<QLabel>("custom_poster_label").text(), q("هیچ پوستری انتخاب نشده"));
  EXPECT_EQ(colour_of(find<QLabel>("status_icon")), q("#5d6d6e"));
  // The one line comes from the choice; the reset adds none.
  EXPECT_EQ(log_lines().size(), 1);
}

TEST_F(CustomPosterTest, ALongFileNameIsShortenedInTheMiddleAndNeverWidensTheWindow) {
  window().show();
  // At its minimum size the window has no spare width, so a label that demanded room for its full
  // text would push it wider.
  window().resize(window().minimumSize());
  wait_for(20);
  // 120 letters and ".png" make a name of 124 characters.
  const QString name = QString(120, QLatin1Char('x')) + q(".png");
  const QString file = QString::fromStdString(app_.root().string()) + QLatin1Char('/') + name;
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  ASSERT_TRUE(image.save(file));
  dialogs_.pick_next(file);
  find<QPushButton>("select_custom_poster_button").click();
  wait_for(20);

  auto& label = find<QLabel>("custom_poster_label");
  EXPECT_EQ(label.text(), q("📁 ") + name) << "the label keeps the whole name";
  EXPECT_EQ(window().size(), window().minimumSize());
  const QWidget& card = find<QWidget>("custom_poster_card");
  // Maps the label's right edge into the card's coordinates; it may touch the card's edge but not
  // pass it.
  EXPECT_LE(label.mapTo(&card, QPoint(label.width(), 0)).x(), card.width());
  label.grab();  // the tooltip follows what is drawn
  EXPECT_EQ(label.toolTip(), label.text()) << "the shortened name is whole in the tooltip";
}

}  // namespace
}  // namespace reelnest::gui::test
