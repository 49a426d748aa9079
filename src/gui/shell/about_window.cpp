/*
 * Fills a fixed column from top to bottom: the add_info_label and addSpacing calls run in the
 * order in which the lines appear. The developer lines come from the caller's credits, the version
 * from a constant, and the rest is literal text. The dialog gets its object name, its lines and
 * its close row before open_modal shows it.
 */
#include "gui/shell/about_window.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "core/base/constants.h"
#include "gui/kit/info_window.h"
#include "gui/kit/palette.h"

namespace reelnest::gui {
namespace {

// Decodes as UTF-8, so the credits have to be stored that way. An empty credit gives an empty
// string, and its label is still added.
QString text_of(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

QDialog* show_about(QWidget& parent, const base::Credits& credits) {
  const InfoWindow window = make_info_window(parent, QStringLiteral("درباره برنامه"), 420, 420);
  window.dialog->setObjectName(QStringLiteral("about_window"));
  window.content->addSpacing(10);
  add_info_label(window, QStringLiteral("🎬 ریلنست"), 18, true, colours::HEADING, Qt::AlignHCenter);
  window.content->addSpacing(2);
  // Only the pointer is passed, not a length, so VERSION must end in a null byte.
  add_info_label(window, QStringLiteral("نسخه %1").arg(QString::fromUtf8(base::VERSION.data())), 11,
                 false, "#7f8c8d", Qt::AlignHCenter);
  window.content->addSpacing(10);

  add_info_label(window, QStringLiteral("👨💻 توسعهدهنده: ") + text_of(credits.developer_name), 11,
                 true, "#34495e");
  add_info_label(window, text_of(credits.developer_handle), 10, false, "#3498db");
  add_info_label(window, text_of(credits.developer_email), 10, false, colours::HEADING);
  add_info_label(window, text_of(credits.developer_web), 10, false, "#3498db");
  window.content->addSpacing(10);

  add_info_label(window, QStringLiteral("✨ قابلیتها:"), 11, true, "#34495e");
  window.content->addSpacing(4);
  // These are plain char literals, decoded from UTF-8 in the loop.
  for (const char* capability : {"📥 دانلود خودکار پوسترها", "🎬 ذخیره تریلرها", "📂 ساخت آیکون پوشه",
                                 "📝 ترجمه به فارسی", "💾 ذخیره خلاصه داستان"}) {
    add_info_label(window, QString::fromUtf8(capability), 10, false, colours::HEADING);
  }
  window.content->addSpacing(10);
  add_close_row(window, 18, 8);
  open_modal(*window.dialog);
  return window.dialog;
}

}  // namespace reelnest::gui
