#pragma once

#include <QMainWindow>

namespace reelnest::gui {

// The main window "Reelnest 🎬". Its cards, switches and log arrive with the window's own work;
// for now it is the empty frame at its start-up size.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace reelnest::gui
