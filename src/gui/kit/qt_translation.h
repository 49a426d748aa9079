#pragma once

#include <QTranslator>
#include <memory>

namespace reelnest::gui {

// Loads Qt's Persian translation (qtbase_fa) from Qt's translations folder and installs it, so
// that Qt's own texts (the file and folder pickers, the buttons of message boxes) are Persian.
// Qt's translation also asks for a right-to-left application; the program keeps the
// application's layout left to right and gives each Persian text its own direction instead.
// Returns the installed translator, to be kept for the program run; without the translation
// file, nothing (Qt's English texts stay) and a line on the console.
std::unique_ptr<QTranslator> install_qt_translation();

}  // namespace reelnest::gui
