/*
 * Checks the two windows that only inform: about and help. Each is opened over the main window,
 * and the text of its labels is compared as one ordered list, so a missing, extra or moved line
 * fails. The about window is also closed and opened again to show that each opening builds a new
 * one.
 */
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "core/app/settings.h"
#include "gui/shell/about_window.h"
#include "gui/shell/help_window.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

// Labels are found in the order of the child widgets, so moving one in the window's code changes
// this list.
QStringList label_texts(QDialog& dialog) {
  QStringList texts;
  for (QLabel* label : dialog.findChildren<QLabel*>()) {
    texts << label->text();
  }
  return texts;
}

using InfoWindowsTest = WindowTest;

TEST_F(InfoWindowsTest, TheAboutWindowShowsNameVersionCreditsAndCapabilities) {
  base::Credits credits{"Dev Name", "@dev_handle", "dev@reelnest.example",
                        "https://reelnest.example"};
  QDialog* about = show_about(window(), credits);
  EXPECT_EQ(about->windowTitle(), q("درباره برنامه"));
  EXPECT_EQ(about->size(), QSize(420, 420));
  EXPECT_TRUE(about->isModal());
  // Twelve labels: name and version, four lines of credits, one heading and five capabilities. The
  // credits must appear as passed in, with only the developer's name given a caption.
  EXPECT_EQ(
      label_texts(*about),
      (QStringList{q("🎬 ریلنست"), q("نسخه 6.5.2"), q("👨💻 توسعهدهنده: Dev Name"), q("@dev_handle"),
                   q("dev@reelnest.example"), q("https://reelnest.example"), q("✨ قابلیتها:"),
                   q("📥 دانلود خودکار پوسترها"), q("🎬 ذخیره تریلرها"), q("📂 ساخت آیکون پوشه"),
                   q("📝 ترجمه به فارسی"), q("💾 ذخیره خلاصه داستان")}));
  QPointer<QDialog> first(about);
  about->findChild<QPushButton*>(QStringLiteral("close_button"))->click();
  // The close button leaves a deferred delete behind; sending it here lets the pointer turn null
  // without an event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull()) << "closing destroys the window";
  QDialog* second = show_about(window(), credits);
  // The same twelve again, so the second window is complete and has not gathered labels from the
  // first.
  EXPECT_EQ(label_texts(*second).size(), 12);
  second->close();
}

TEST_F(InfoWindowsTest, TheHelpWindowDescribesTheWindowInFiveNumberedSteps) {
  QDialog* help = show_help(window());
  EXPECT_EQ(help->windowTitle(), q("راهنمای برنامه"));
  EXPECT_EQ(help->size(), QSize(480, 520));
  EXPECT_EQ(
      label_texts(*help),
      (QStringList{
          q("📖 راهنمای ریلنست"), q("مراحل استفاده:"),
          q("\u20661\u2069. لینکهای \u2066IMDb\u2069 فیلمها را در ردیفهای لینک وارد کنید؛ هر "
            "ردیف یک لینک."),
          q("\u20662\u2069. کلید \u2066TMDB\u2069 را یک بار در منوی «فایل»، در تنظیمات کلید "
            "\u2066TMDB\u2069، وارد کنید؛ اگر به پروکسی نیاز دارید، آدرس آن هم همانجاست."),
          q("\u20663\u2069. محل ذخیره فایلها را انتخاب کنید."),
          q("\u20664\u2069. تیزر، آیکون پوشه و نوع فیلم (دوبله یا زیرنویس) را انتخاب کنید."),
          q("\u20665\u2069. روی دکمه \"ساخت پوشه و دانلود\" کلیک کنید (یا "
            "\u2066Ctrl+Enter\u2069)."),
          q("\nفایلهای خروجی:"), q("📁 پوشه با آیکون اختصاصی"),
          q("🖼 پوسترهای فیلم و پوستر اطلاعات"), q("📝 خلاصه داستان"),
          q("🎬 میانبر تیزر"), q("🗂 پوشه فصلها برای سریالها")}));
  help->close();
}

}  // namespace
}  // namespace reelnest::gui::test
