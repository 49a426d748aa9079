#pragma once

#include <QDialog>

#include "gui/kit/run_report.h"

class QPlainTextEdit;
class QPushButton;

namespace reelnest::gui {

// The box at the end of a batch: the heading, one line per failure or notice, a "جزئیات" button
// that shows the technical details below, and the buttons the report offers.
class RunReportDialog final : public QDialog {
  Q_OBJECT

 public:
  RunReportDialog(QWidget* parent, const RunReport& report);

  RunReportChoice choice() const { return choice_; }
  QPushButton& details_button() { return *details_button_; }
  QPlainTextEdit& details() { return *details_; }

 private:
  void choose(RunReportChoice choice);

  RunReportChoice choice_ = RunReportChoice::close;
  QPushButton* details_button_ = nullptr;
  QPlainTextEdit* details_ = nullptr;
};

}  // namespace reelnest::gui
