#pragma once

#include <QFrame>

#include "gui/kit/widget_kit.h"

namespace reelnest::gui {

class LogPane;

// `custom_dl_card`: an optional direct link, downloaded into the last title folder built (or the
// save location) by the program itself or by Internet Download Manager.
class DirectDownloadCard : public QFrame {
  Q_OBJECT

 public:
  DirectDownloadCard(QWidget* parent, const WidgetKit& kit, LogPane& log);

  // Replaces the field with the clipboard's text, trimmed; an empty clipboard changes nothing.
  void on_paste_custom_url();
  // Empties the field.
  void on_clear_custom_url();
  // Puts the field's trimmed text on the clipboard; a blank field leaves the clipboard alone.
  void on_copy_custom_url();

  QLineEdit& entry_custom_url() { return *entry_custom_url_; }
  QPushButton& download_idm_button() { return *download_idm_; }
  QPushButton& download_internal_button() { return *download_internal_; }

 private:
  LogPane& log_;
  QLineEdit* entry_custom_url_;
  QPushButton* download_idm_;
  QPushButton* download_internal_;
};

}  // namespace reelnest::gui
