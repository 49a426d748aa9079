#include "gui/kit/context_menu.h"

#include <QLineEdit>
#include <QMenu>

#include "gui/kit/text_direction.h"

namespace reelnest::gui {

std::unique_ptr<QMenu> entry_context_menu(QLineEdit& entry) {
  auto menu = std::make_unique<QMenu>(&entry);
  set_right_to_left(*menu);
  menu->addAction(QStringLiteral("کپی"), &entry, &QLineEdit::copy);
  menu->addAction(QStringLiteral("چسباندن"), &entry, &QLineEdit::paste);
  return menu;
}

void add_context_menu(QLineEdit& entry) {
  entry.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&entry, &QWidget::customContextMenuRequested, &entry, [&entry](QPoint where) {
    const std::unique_ptr<QMenu> menu = entry_context_menu(entry);
    menu->exec(entry.mapToGlobal(where));
  });
}

}  // namespace reelnest::gui
