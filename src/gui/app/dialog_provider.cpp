/*
 * Implements the dialog calls with Qt's static QMessageBox and QFileDialog functions. They block
 * in a modal dialog until the user answers, so the caller gets the answer as a plain return value.
 */
#include "gui/app/dialog_provider.h"

#include <QFileDialog>
#include <QMessageBox>

namespace reelnest::gui {

void QtDialogProvider::show_message(QWidget* parent, MessageKind kind, const QString& title,
                                    const QString& text) {
  switch (kind) {
    case MessageKind::info:
      QMessageBox::information(parent, title, text);
      return;
    case MessageKind::warning:
      QMessageBox::warning(parent, title, text);
      return;
    case MessageKind::error:
      QMessageBox::critical(parent, title, text);
      return;
  }
}

bool QtDialogProvider::ask_yes_no(QWidget* parent, const QString& title, const QString& text) {
  // No is the default button, so pressing Enter in a freshly opened box declines; only an explicit
  // Yes returns true.
  return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtDialogProvider::choose_folder(QWidget* parent,
                                                       const QString& start_folder) {
  const QString folder = QFileDialog::getExistingDirectory(parent, QString(), start_folder);
  // Qt returns a null string when the dialog is cancelled; nullopt keeps that apart from a chosen
  // path.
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
