#pragma once

class QDialog;
class QWidget;

namespace reelnest::gui {

// "راهنمای برنامه": the five usage steps and the three outputs. A new modal window on every
// call; returns it open.
QDialog* show_help(QWidget& parent);

}  // namespace reelnest::gui
