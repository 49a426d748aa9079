#pragma once

#include "core/app/settings.h"

class QDialog;
class QWidget;

namespace reelnest::gui {

// "درباره برنامه": the name, the version, the four credit lines and the capabilities. A new
// modal window on every call; returns it open.
QDialog* show_about(QWidget& parent, const base::Credits& credits);

}  // namespace reelnest::gui
