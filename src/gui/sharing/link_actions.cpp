#include "gui/sharing/link_actions.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace reelnest::gui {

void copy_text(const QString& text) {
  if (text.isEmpty()) {
    return;
  }
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->clear();
    clipboard->setText(text);
    // Lets the clipboard take hold of the text before the caller goes on.
    QCoreApplication::processEvents();
  }
}

void open_link(const QString& link) {
  if (!link.isEmpty()) {
    QDesktopServices::openUrl(QUrl(link));
  }
}

}  // namespace reelnest::gui
