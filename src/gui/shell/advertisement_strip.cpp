#include "gui/shell/advertisement_strip.h"

#include <QDesktopServices>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/advertisement/advertisement.h"
#include "core/update/update_addresses.h"
#include "gui/kit/job_runner.h"
#include "gui/kit/text_direction.h"
#include "gui/kit/ui_fonts.h"
#include "gui/kit/window_parts.h"
#include "gui/shell/main_window.h"

namespace reelnest::gui {

LinkLabel::LinkLabel(const QString& text, QString url, QWidget* parent)
    : QLabel(text, parent), url_(std::move(url)) {
  setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    QDesktopServices::openUrl(QUrl(url_));
  }
  QLabel::mousePressEvent(event);
}

QFrame* build_advertisement_strip(MainWindow& window, const QString& text,
                                  const base::Settings& settings) {
  auto* strip = new QFrame(&window);
  strip->setObjectName(QStringLiteral("advertisement_strip"));
  // Its background and border are the theme's window colour (the theme's rules name it).
  auto* layout = new QHBoxLayout(strip);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);

  auto* hint = new QLabel(QStringLiteral("با کلیک روی تبلیغ از ما حمایت کنید"), strip);
  hint->setObjectName(QStringLiteral("advertisement_hint"));
  hint->setFont(system_font(8, false));
  set_label_colour(*hint, "#888");
  hint->setContentsMargins(8, 0, 8, 3);
  set_right_to_left(*hint);
  layout->addWidget(hint, 0, Qt::AlignBottom);

  auto* label = new LinkLabel(
      text, QString::fromStdString(update::product_page_url(settings.site_url)), strip);
  label->setObjectName(QStringLiteral("advertisement_label"));
  label->setFont(system_font(10, true));
  set_label_colour(*label, "#b8860b");
  label->setAlignment(Qt::AlignVCenter);
  set_right_to_left_lines(*label);
  label->setWordWrap(true);
  label->setContentsMargins(8, 4, 8, 4);
  label->setTextFormat(Qt::PlainText);
  // The lines wrap at 400 pixels (plus the label's margins), against the strip's right side.
  label->setMaximumWidth(400 + 16);
  label->setMinimumHeight(24);
  // The label takes the spare width up to its wrapping width; only what is left beyond that
  // goes to the space beside the hint.
  layout->addStretch(0);
  layout->addWidget(label, 1);

  auto* outer = new QVBoxLayout;
  outer->setContentsMargins(8, 5, 8, 8);
  outer->addWidget(strip);
  window.bottom_strip().addLayout(outer);
  return strip;
}

QFrame* load_advertisement(MainWindow& window, const base::Context& context,
                           const base::Settings& settings) {
  QFrame* strip = build_advertisement_strip(window, QString(), settings);
  QPointer<QLabel> label = strip->findChild<QLabel*>(QStringLiteral("advertisement_label"));
  JobRunner* jobs = &window.jobs();
  jobs->start_in_background([&context, settings, label, jobs](base::UserInterface&) {
    const QString text =
        QString::fromStdString(advertisement::fetch_advertisement_text(context, settings));
    // The label lives on the GUI thread: the text is handed over there, if the label still is.
    jobs->post_to_window([label, text] {
      if (label) {
        label->setText(text);
      }
    });
  });
  return strip;
}

}  // namespace reelnest::gui
