#pragma once

#include "gui/shell/shell_services.h"

class QMenuBar;

namespace reelnest::gui {

// Builds the window's menu bar once: "فایل", "آپدیت", "راهنما", "تم" and "اشتراک", attaches it
// to the main window and returns it. The share cascade's check marks start from the show
// switches; the entries act on the services, which must outlive the window.
QMenuBar* create_menu(const ShellServices& services);

}  // namespace reelnest::gui
