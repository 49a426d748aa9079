#pragma once

#include <memory>

class QLineEdit;
class QMenu;

namespace reelnest::gui {

// The menu "کپی" / "چسباندن" (copy, paste) for `entry`, right to left: the entry's own copy of its
// selection and paste at its cursor.
std::unique_ptr<QMenu> entry_context_menu(QLineEdit& entry);

// Gives `entry` that menu on the right mouse button, popped up at the pointer.
void add_context_menu(QLineEdit& entry);

}  // namespace reelnest::gui
