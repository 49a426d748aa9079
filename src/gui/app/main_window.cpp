#include "app/main_window.h"

namespace reelnest::gui {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Reelnest 🎬"));
  resize(800, 1000);
  setMinimumSize(750, 950);
}

}  // namespace reelnest::gui
