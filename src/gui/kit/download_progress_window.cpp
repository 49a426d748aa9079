#include "gui/kit/download_progress_window.h"

#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

#include "gui/kit/palette.h"
#include "gui/kit/ui_fonts.h"
#include "gui/kit/window_parts.h"

namespace reelnest::gui {
namespace {

QLabel* coloured_label(QWidget* parent, const QString& text, const QFont& font,
                       const char* colour) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  set_label_colour(*label, colour);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

QString text_of(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

DownloadProgressDialog::DownloadProgressDialog(QWidget* parent, const QString& title,
                                               const QString& heading)
    : QDialog(parent) {
  setObjectName(QStringLiteral("download_progress_window"));
  setWindowTitle(title);
  setFixedSize(400, 150);
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 18, 18, 18);
  layout->setSpacing(0);
  layout->addWidget(coloured_label(this, heading, system_font(12, true), colours::HEADING));
  layout->addSpacing(20);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, 100);
  bar_->setFixedWidth(300);
  bar_->setTextVisible(false);
  layout->addWidget(bar_, 0, Qt::AlignHCenter);
  layout->addSpacing(10);
  percentage_ = coloured_label(this, QStringLiteral("0%"), system_font(10), "#34495e");
  layout->addWidget(percentage_);
  speed_ = coloured_label(this, QString(), system_font(9), "#7f8c8d");
  layout->addWidget(speed_);
  cancel_ = new QPushButton(QStringLiteral("لغو"), this);
  cancel_->setObjectName(QStringLiteral("cancel_download_button"));
  cancel_->setVisible(false);
  layout->addSpacing(8);
  layout->addWidget(cancel_, 0, Qt::AlignHCenter);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

QtDownloadProgressWindow::QtDownloadProgressWindow(QWidget* parent, const QString& title,
                                                   const QString& heading)
    : dialog_(new DownloadProgressDialog(parent, title, heading)) {
  dialog_->setAttribute(Qt::WA_DeleteOnClose);
  dialog_->show();
}

void QtDownloadProgressWindow::offer_cancel(std::function<void()> on_cancel) {
  if (!dialog_) {
    return;
  }
  dialog_->setFixedSize(400, 184);
  dialog_->cancel_button().setVisible(true);
  // rejected: the cancel button, Escape, or the window's close button; never the destruction
  // that ends a finished download.
  QObject::connect(dialog_.data(), &QDialog::rejected, dialog_.data(),
                   [on_cancel = std::move(on_cancel)] { on_cancel(); });
}

QtDownloadProgressWindow::~QtDownloadProgressWindow() {
  delete dialog_.data();
}

void QtDownloadProgressWindow::show_progress(double percent, std::string_view percentage_text,
                                             std::optional<std::string_view> speed_text) {
  if (!dialog_ || !dialog_->isVisible()) {
    throw std::runtime_error("the download progress window was closed");
  }
  dialog_->bar().setValue(static_cast<int>(std::lround(percent)));
  dialog_->percentage_label().setText(text_of(percentage_text));
  if (speed_text) {
    dialog_->speed_label().setText(text_of(*speed_text));
  }
}

}  // namespace reelnest::gui
