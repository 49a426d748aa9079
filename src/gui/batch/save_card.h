#pragma once

#include <QFrame>
#include <QString>

#include "gui/kit/widget_kit.h"

class QLabel;

namespace reelnest::gui {

class DialogProvider;

// `save_card`: where the title folders go.
class SaveCard : public QFrame {
  Q_OBJECT

 public:
  // `initial_folder` is the save location the window starts with.
  SaveCard(QWidget* parent, const WidgetKit& kit, DialogProvider& dialogs,
           const QString& initial_folder);

  // Asks for a folder, starting in the one the entry names; a chosen folder replaces the
  // entry's text and the save-path line.
  void browse_save_path();
  // The save-path line becomes "مسیر ذخیره: {folder}".
  void show_save_location(const QString& folder);

  QLineEdit& entry_save_path() { return *entry_save_path_; }

 private:
  DialogProvider& dialogs_;
  QLineEdit* entry_save_path_;
  QLabel* folder_path_label_;
};

// The save location a new window starts with: the user's "Downloads" folder.
QString default_save_location();

}  // namespace reelnest::gui
