#include "gui/shell/help_window.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/kit/info_window.h"
#include "gui/kit/palette.h"
#include "gui/kit/text_direction.h"

namespace reelnest::gui {
namespace {

// A line of the lists, indented 12 pixels on both sides, running right to left from the right
// edge with its Latin words in place.
QLabel* add_list_line(const InfoWindow& window, const QString& text) {
  QLabel* label = add_info_label(window, isolate_latin_runs(text), 11, false, colours::HEADING);
  label->setContentsMargins(12, 0, 12, 0);
  set_right_to_left_lines(*label);
  return label;
}

}  // namespace

QDialog* show_help(QWidget& parent) {
  const InfoWindow window = make_info_window(parent, QStringLiteral("راهنمای برنامه"), 480, 520);
  window.dialog->setObjectName(QStringLiteral("help_window"));
  window.content->addSpacing(10);
  add_info_label(window, QStringLiteral("📖 راهنمای ریلنست"), 18, true, colours::HEADING,
                 Qt::AlignHCenter);
  window.content->addSpacing(2 + 18);
  // The headings keep the lists' edge: the help reads right to left from its right edge.
  set_right_to_left_lines(
      *add_info_label(window, QStringLiteral("مراحل استفاده:"), 13, true, "#34495e"));
  window.content->addSpacing(4);
  // The window as it is: the rows of links, the TMDB key under menu "فایل", the save location,
  // the switches, the build button and its keys.
  const char* steps[] = {
      "لینکهای IMDb فیلمها را در ردیفهای لینک وارد کنید؛ هر ردیف یک لینک.",
      ("کلید TMDB را یک بار در منوی «فایل»، در تنظیمات کلید TMDB، وارد کنید؛ اگر به پروکسی "
       "نیاز دارید، آدرس آن هم همانجاست."),
      "محل ذخیره فایلها را انتخاب کنید.",
      "تیزر، آیکون پوشه و نوع فیلم (دوبله یا زیرنویس) را انتخاب کنید.",
      "روی دکمه \"ساخت پوشه و دانلود\" کلیک کنید (یا Ctrl+Enter).",
  };
  int number = 1;
  for (const char* step : steps) {
    QLabel* line =
        add_list_line(window, QStringLiteral("%1. %2").arg(number++).arg(QString::fromUtf8(step)));
    line->setWordWrap(true);
  }
  window.content->addSpacing(10);
  set_right_to_left_lines(
      *add_info_label(window, QStringLiteral("\nفایلهای خروجی:"), 13, true, "#34495e"));
  window.content->addSpacing(4);
  for (const char* output :
       {"📁 پوشه با آیکون اختصاصی", "🖼 پوسترهای فیلم و پوستر اطلاعات",
        "📝 خلاصه داستان", "🎬 میانبر تیزر", "🗂 پوشه فصلها برای سریالها"}) {
    add_list_line(window, QString::fromUtf8(output));
  }
  add_close_row(window, 24, 8);
  open_modal(*window.dialog);
  return window.dialog;
}

}  // namespace reelnest::gui
