/*
 * Lets the user pick one image file as the poster and keeps the choice in the shared AppState,
 * where an empty custom_poster_path means none. The constructor wires the two buttons to
 * select_custom_poster and clear_custom_poster, which change the state first, then the icon and
 * label, and log last. The state, the dialogs and the log are held by reference, so they must
 * outlive the card.
 */
#include "gui/shell/custom_poster_card.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/base/utf8_path.h"
#include "core/imaging/image_codec.h"
#include "gui/kit/dialog_provider.h"
#include "gui/kit/log_pane.h"
#include "gui/kit/palette.h"
#include "gui/kit/styles.h"
#include "gui/kit/ui_fonts.h"
#include "gui/kit/window_parts.h"
#include "gui/shell/elided_label.h"

namespace reelnest::gui {

CustomPosterCard::CustomPosterCard(QWidget* parent, const WidgetKit& kit, app::AppState& state,
                                   DialogProvider& dialogs, LogPane& log)
    : QFrame(parent), state_(state), dialogs_(dialogs), log_(log) {
  setObjectName(QStringLiteral("custom_poster_card"));
  set_named_style(*this, "Card.TFrame");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(0);

  auto* title_row = new QHBoxLayout;
  title_row->setSpacing(10);
  title_row->addWidget(
      make_label(this, QStringLiteral("🎨 پوستر کاستوم"), 14, true, colours::HEADING));
  title_row->addWidget(make_label(this, QStringLiteral("(اختیاری)"), 10, false, colours::MUTED));
  title_row->addStretch(1);
  layout->addLayout(title_row);

  // The status has a line of its own: beside the buttons a half card is too narrow for it.
  auto* status_row = new QHBoxLayout;
  status_row->setSpacing(0);
  auto* buttons_row = new QHBoxLayout;
  buttons_row->setSpacing(0);
  // The first icon, text and colours repeat what show_no_custom_poster sets. Change both places
  // together, or a cleared card will look different from a new one.
  status_icon_ = make_label(this, QStringLiteral("📄"), 12, false, colours::MUTED);
  status_icon_->setObjectName(QStringLiteral("status_icon"));
  custom_poster_label_ = new ElidedLabel(QStringLiteral("هیچ پوستری انتخاب نشده"), this);
  custom_poster_label_->setFont(ui_font(10));
  set_label_colour(*custom_poster_label_, colours::MUTED);
  custom_poster_label_->setObjectName(QStringLiteral("custom_poster_label"));
  QPushButton* clear = kit.create_rounded_button(
      this, QStringLiteral("🗑 پاک کردن"), [this] { clear_custom_poster(); },
      QStringLiteral("danger"));
  clear->setObjectName(QStringLiteral("clear_custom_poster_button"));
  QPushButton* select = kit.create_rounded_button(
      this, QStringLiteral("📁 انتخاب پوستر"), [this] { select_custom_poster(); },
      QStringLiteral("primary"));
  select->setObjectName(QStringLiteral("select_custom_poster_button"));
  status_row->addWidget(status_icon_);
  status_row->addSpacing(8);
  // The stretch gives the label all the width left beside the icon; its own size policy ignores
  // the width of its text.
  status_row->addWidget(custom_poster_label_, 1);
  layout->addLayout(status_row);
  layout->addSpacing(4);
  buttons_row->addStretch(1);
  buttons_row->addWidget(clear);
  buttons_row->addSpacing(4);
  buttons_row->addWidget(select);
  buttons_row->addSpacing(12);
  layout->addLayout(buttons_row);

  layout->addSpacing(8);
  layout->addWidget(
      make_label(this, QStringLiteral("💡 نکته: پوستر انتخابی برای همه فیلمها اعمال میشود"), 9,
                 false, colours::HINT),
      0, Qt::AlignLeft);
  layout->addSpacing(8);
  auto* rule = new QFrame(this);
  rule->setFixedHeight(1);
  rule->setStyleSheet(QStringLiteral("background: %1;").arg(QString::fromLatin1(colours::RULE)));
  layout->addWidget(rule);
  // Takes up the extra height when the card is stretched, for example beside a taller card in the
  // same row, so that the parts above stay together.
  layout->addStretch(1);
}

void CustomPosterCard::select_custom_poster() {
  const std::optional<QString> file =
      dialogs_.choose_open_file(this, QStringLiteral("انتخاب پوستر کاستوم"),
                                QStringLiteral("فایلهای تصویر (*.jpg *.jpeg *.png *.bmp *.webp)"));
  // No file was chosen: the earlier poster, if there is one, stays in force and nothing is logged.
  if (!file) {
    return;
  }
  // The dialog's filter goes by file name only, so a text file renamed to cover.png would match
  // it. A file refused here ends in the error message, before the state or the labels have
  // changed.
  if (!imaging::is_decodable_image_file(base::path_from_utf8(file->toStdString()))) {
    dialogs_.show_message(
        this, MessageKind::error, QStringLiteral("خطا"),
        QStringLiteral("فایل انتخاب‌شده تصویر معتبری نیست"));
    return;
  }
  // The state keeps the whole path, while the label and the log show only the last part:
  // films/cover.png is shown as cover.png.
  state_.custom_poster_path = base::path_from_utf8(file->toStdString());
  const QString name = QFileInfo(*file).fileName();
  custom_poster_label_->setText(QStringLiteral("📁 %1").arg(name));
  set_label_colour(*custom_poster_label_, colours::CHOSEN);
  status_icon_->setText(QStringLiteral("✅"));
  set_label_colour(*status_icon_, colours::CHOSEN);
  log_.log_message(QStringLiteral("🎨 پوستر کاستوم انتخاب شد: %1").arg(name));
}

// Also works when no poster is chosen: resetting an empty path changes nothing, but the log still
// gets its line.
void CustomPosterCard::clear_custom_poster() {
  state_.custom_poster_path.reset();
  show_no_custom_poster();
  log_.log_message(QStringLiteral("🗑 پوستر کاستوم پاک شد"));
}

// Changes only the look of the card. A caller other than clear_custom_poster must reset
// custom_poster_path itself, or the old poster stays in force while the card says there is none.
void CustomPosterCard::show_no_custom_poster() {
  custom_poster_label_->setText(QStringLiteral("هیچ پوستری انتخاب نشده"));
  set_label_colour(*custom_poster_label_, colours::MUTED);
  status_icon_->setText(QStringLiteral("📄"));
  set_label_colour(*status_icon_, colours::MUTED);
}

}  // namespace reelnest::gui
