#include "gui/shell/help_window.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/kit/info_window.h"
#include "gui/kit/palette.h"

namespace reelnest::gui {
namespace {

// A line of the lists, indented 12 pixels on both sides.
void add_list_line(const InfoWindow& window, const QString& text) {
  QLabel* label = add_info_label(window, text, 11, false, colours::HEADING);
  label->setContentsMargins(12, 0, 12, 0);
}

}  // namespace

QDialog* show_help(QWidget& parent) {
  const InfoWindow window = make_info_window(parent, QStringLiteral("راهنمای برنامه"), 480, 520);
  window.dialog->setObjectName(QStringLiteral("help_window"));
  window.content->addSpacing(10);
  add_info_label(window, QStringLiteral("📖 راهنمای ریلنست"), 18, true, colours::HEADING,
                 Qt::AlignHCenter);
  window.content->addSpacing(2 + 18);
  add_info_label(window, QStringLiteral("مراحل استفاده:"), 13, true, "#34495e");
  window.content->addSpacing(4);
  const char* steps[] = {
      "فیلمها را در فیلد مربوطه وارد کنید IMDb لینک.",
      "تعداد پوستر مورد نظر را انتخاب کنید (۱ تا ۳).",
      "اگر نیاز به پروکسی دارید، آدرس پروکسی را وارد کنید.",
      "محل ذخیره فایلها را انتخاب کنید.",
      "روی دکمه \"ساخت پوشه و دانلود\" کلیک کنید.",
  };
  int number = 1;
  for (const char* step : steps) {
    add_list_line(window, QStringLiteral("%1. %2").arg(number++).arg(QString::fromUtf8(step)));
  }
  window.content->addSpacing(10);
  add_info_label(window, QStringLiteral("\nفایلهای خروجی:"), 13, true, "#34495e");
  window.content->addSpacing(4);
  for (const char* output :
       {"📁 پوشه با آیکون اختصاصی", "🖼 پوسترهای فیلم", "📝 خلاصه داستان"}) {
    add_list_line(window, QString::fromUtf8(output));
  }
  add_close_row(window, 24, 8);
  open_modal(*window.dialog);
  return window.dialog;
}

}  // namespace reelnest::gui
