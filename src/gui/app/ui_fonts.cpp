/*
 * Builds the fonts the widgets share, each call returning a fresh QFont by value.
 */
#include "gui/app/ui_fonts.h"

#include <QStringList>

namespace reelnest::gui {

QFont ui_font(int point_size, bool bold) {
  QFont font;
  font.setFamilies(QStringList{QString::fromUtf8(UI_FONT_FAMILY)});
  font.setPointSize(point_size);
  font.setBold(bold);
  return font;
}

QFont system_font(int point_size, bool bold) {
  QFont font(QString::fromLatin1(SYSTEM_FONT_FAMILY), point_size);
  font.setBold(bold);
  return font;
}

QFont log_font() {
  QFont font;
  font.setFamilies(QStringList{QStringLiteral("Consolas")});
  // The hint matters only when Consolas is not found: Qt then looks for a typewriter-style face.
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(9);
  return font;
}

}  // namespace reelnest::gui
