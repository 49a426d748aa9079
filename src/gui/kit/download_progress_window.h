#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "core/base/user_interface.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace reelnest::gui {

// The modal window that follows a download: a heading, a bar from 0 to 100, the percentage,
// the speed and a cancel button (hidden until a cancel is offered). 400 × 150 (184 with the
// button), fixed, above its parent, in the parent's background.
class DownloadProgressDialog : public QDialog {
  Q_OBJECT

 public:
  DownloadProgressDialog(QWidget* parent, const QString& title, const QString& heading);

  QProgressBar& bar() { return *bar_; }
  QLabel& percentage_label() { return *percentage_; }
  QLabel& speed_label() { return *speed_; }
  QPushButton& cancel_button() { return *cancel_; }

 private:
  QProgressBar* bar_;
  QLabel* percentage_;
  QLabel* speed_;
  QPushButton* cancel_;
};

// The core's handle on one such window; destroying it destroys the window.
class QtDownloadProgressWindow final : public base::DownloadProgressWindow {
 public:
  QtDownloadProgressWindow(QWidget* parent, const QString& title, const QString& heading);
  ~QtDownloadProgressWindow() override;

  void show_progress(double percent, std::string_view percentage_text,
                     std::optional<std::string_view> speed_text) override;

  // Shows the cancel button; it, and closing the window, call `on_cancel`.
  void offer_cancel(std::function<void()> on_cancel);

  DownloadProgressDialog* dialog() const { return dialog_; }

 private:
  QPointer<DownloadProgressDialog> dialog_;
};

}  // namespace reelnest::gui
