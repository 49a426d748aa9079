#pragma once

#include <QString>

namespace reelnest::gui {

// Puts `text` on the system clipboard, replacing what was there. Empty text does nothing; no
// confirmation, and a failure is silent (`_copy_text`).
void copy_text(const QString& text);

// Opens `link` in the default web browser when it is not empty; a failure is silent.
void open_link(const QString& link);

}  // namespace reelnest::gui
