#pragma once

#include <QFrame>

#include "core/app/app_state.h"
#include "gui/kit/widget_kit.h"

class QLabel;

namespace reelnest::gui {

class DialogProvider;
class LogPane;

// `custom_poster_card`: the optional poster that replaces every title's own in the next build.
class CustomPosterCard : public QFrame {
  Q_OBJECT

 public:
  CustomPosterCard(QWidget* parent, const WidgetKit& kit, app::AppState& state,
                   DialogProvider& dialogs, LogPane& log);

  // Asks for an image file; a chosen file becomes the custom poster.
  void select_custom_poster();
  // Forgets the custom poster (the file stays where it is).
  void clear_custom_poster();
  // Shows that no poster is chosen, without logging.
  void show_no_custom_poster();

 private:
  app::AppState& state_;
  DialogProvider& dialogs_;
  LogPane& log_;
  QLabel* status_icon_;
  QLabel* custom_poster_label_;
};

}  // namespace reelnest::gui
