#include "gui/kit/dialog_provider.h"

#include <QFileDialog>
#include <QMessageBox>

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

}  // namespace reelnest::gui
