/*
 * Turns a RunReport into a dialog with a heading, a list of lines, hidden technical details and a
 * row of buttons. The constructor builds it all from the report, and adds the key and restore
 * buttons only if the report offers them. After that the buttons drive it: one shows or hides the
 * details, the others record a choice and close the dialog. The caller then reads choice().
 */
#include "gui/kit/run_report_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/kit/text_direction.h"

namespace reelnest::gui {
namespace {

constexpr int MIN_WIDTH = 520;
constexpr int LIST_ROWS_SHOWN = 8;

}  // namespace

RunReportDialog::RunReportDialog(QWidget* parent, const RunReport& report) : QDialog(parent) {
  setObjectName(QStringLiteral("run_report"));
  setWindowTitle(report.title);
  setMinimumWidth(MIN_WIDTH);
  auto* layout = new QVBoxLayout(this);

  auto* heading = new QLabel(report.heading, this);
  heading->setWordWrap(true);
  layout->addWidget(heading);

  auto* lines = new QListWidget(this);
  lines->setObjectName(QStringLiteral("report_lines"));
  lines->addItems(report.lines);
  lines->setWordWrap(true);
  lines->setAccessibleName(QStringLiteral("موارد ناموفق"));
  const int row_height = lines->fontMetrics().height() + 6;
  // Keeps room for 3 to 8 rows: 1 line still gets 3 rows, 5 lines get 5, and 20 lines get 8 and
  // scroll.
  const qsizetype rows = std::clamp<qsizetype>(report.lines.size(), 3, LIST_ROWS_SHOWN);
  lines->setMinimumHeight(row_height * static_cast<int>(rows));
  layout->addWidget(lines);

  details_ = new QPlainTextEdit(report.details, this);
  details_->setObjectName(QStringLiteral("report_details"));
  details_->setReadOnly(true);
  details_->setAccessibleName(QStringLiteral("جزئیات فنی"));
  details_->setVisible(false);
  layout->addWidget(details_);

  auto* buttons = new QDialogButtonBox(this);
  details_button_ = buttons->addButton(QStringLiteral("جزئیات"), QDialogButtonBox::ActionRole);
  details_button_->setObjectName(QStringLiteral("report_details_button"));
  details_button_->setCheckable(true);
  // Without details the button stays in place but can't be pressed.
  details_button_->setEnabled(!report.details.isEmpty());
  connect(details_button_, &QPushButton::toggled, this, [this](bool shown) {
    details_->setVisible(shown);
    // Fits the dialog to its content again, so it grows with the details and shrinks when they are
    // hidden.
    adjustSize();
  });
  if (report.offer_key_settings) {
    QPushButton* key =
        buttons->addButton(QStringLiteral("🔑 تنظیم کلید TMDB"), QDialogButtonBox::ActionRole);
    key->setObjectName(QStringLiteral("report_key_button"));
    connect(key, &QPushButton::clicked, this,
            [this] { choose(RunReportChoice::open_key_settings); });
  }
  if (report.offer_restore) {
    QPushButton* restore = buttons->addButton(QStringLiteral("بازگرداندن لینکهای ناموفق"),
                                              QDialogButtonBox::ActionRole);
    restore->setObjectName(QStringLiteral("report_restore_button"));
    connect(restore, &QPushButton::clicked, this,
            [this] { choose(RunReportChoice::restore_links); });
  }
  QPushButton* close = buttons->addButton(QStringLiteral("بستن"), QDialogButtonBox::RejectRole);
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, [this] { choose(RunReportChoice::close); });
  layout->addWidget(buttons);
  set_right_to_left(*this);
}

// Stores the choice before accept() ends the dialog. Closing by button is accepted too, so the
// result code doesn't tell the choices apart; choice() does. Escape doesn't come through here and
// leaves the initial `close`.
void RunReportDialog::choose(RunReportChoice choice) {
  choice_ = choice;
  accept();
}

}  // namespace reelnest::gui
