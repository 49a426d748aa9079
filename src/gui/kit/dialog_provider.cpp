#include "gui/kit/dialog_provider.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "gui/kit/run_report_dialog.h"
#include "gui/kit/text_direction.h"

namespace reelnest::gui {

namespace {

// A modal box whose Persian text runs right to left; its buttons carry Qt's (translated) texts.
QMessageBox::StandardButton run_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton default_button) {
  QMessageBox box(icon, title, isolate_latin_runs(text), buttons, parent);
  box.setDefaultButton(default_button);
  set_right_to_left(box);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void QtDialogProvider::show_message(QWidget* parent, MessageKind kind, const QString& title,
                                    const QString& text) {
  QMessageBox::Icon icon = QMessageBox::Information;
  if (kind == MessageKind::warning) {
    icon = QMessageBox::Warning;
  } else if (kind == MessageKind::error) {
    icon = QMessageBox::Critical;
  }
  run_box(parent, icon, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogProvider::ask_yes_no(QWidget* parent, const QString& title, const QString& text) {
  return run_box(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtDialogProvider::choose_folder(QWidget* parent,
                                                       const QString& start_folder) {
  const QString folder = QFileDialog::getExistingDirectory(parent, QString(), start_folder);
  if (folder.isEmpty()) {
    return std::nullopt;
  }
  return folder;
}

std::optional<QString> QtDialogProvider::choose_open_file(QWidget* parent, const QString& title,
                                                          const QString& filter) {
  const QString file = QFileDialog::getOpenFileName(parent, title, QString(), filter);
  if (file.isEmpty()) {
    return std::nullopt;
  }
  return file;
}

base::ForAllAnswer QtDialogProvider::ask_yes_no_for_all(QWidget* parent, const QString& title,
                                                        const QString& text) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(QStringLiteral("بله"), QMessageBox::YesRole);
  QPushButton* yes_for_all = box.addButton(QStringLiteral("بله برای همه"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("نه"), QMessageBox::NoRole);
  QPushButton* no_for_all = box.addButton(QStringLiteral("نه برای همه"), QMessageBox::NoRole);
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  set_right_to_left(box);
  box.exec();
  if (box.clickedButton() == yes) {
    return base::ForAllAnswer::yes;
  }
  if (box.clickedButton() == yes_for_all) {
    return base::ForAllAnswer::yes_for_all;
  }
  if (box.clickedButton() == no_for_all) {
    return base::ForAllAnswer::no_for_all;
  }
  return base::ForAllAnswer::no;
}

RunReportChoice QtDialogProvider::show_run_report(QWidget* parent, const RunReport& report) {
  RunReportDialog dialog(parent, report);
  dialog.exec();
  return dialog.choice();
}

}  // namespace reelnest::gui
