#include "gui/kit/ui_fonts.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace reelnest::gui {
namespace {

// Windows' colour emoji font, then the one Linux desktops install.
const QStringList& colour_emoji_families() {
  static const QStringList families{QStringLiteral("Segoe UI Emoji"),
                                    QStringLiteral("Noto Color Emoji")};
  return families;
}

}  // namespace

QStringList families_with_fallback(const QString& family, bool fixed_pitch) {
  // The family the system font resolves to: a generic name ("Sans Serif") would match no
  // family of the list, and the emoji font would then draw the letters.
  const QString system_family =
      QFontInfo(QFontDatabase::systemFont(fixed_pitch ? QFontDatabase::FixedFont
                                                      : QFontDatabase::GeneralFont))
          .family();
  QStringList families{family};
  if (!system_family.isEmpty() && system_family != family) {
    families << system_family;
  }
  families << colour_emoji_families();
  return families;
}

QString style_sheet_families(const QString& family) {
  QStringList quoted;
  for (const QString& name : families_with_fallback(family)) {
    quoted << QStringLiteral("\"%1\"").arg(name);
  }
  return quoted.join(QStringLiteral(", "));
}

QFont font_with_fallback(const QString& family, int point_size, bool bold) {
  QFont font;
  font.setFamilies(families_with_fallback(family));
  font.setPointSize(point_size);
  font.setBold(bold);
  return font;
}

QFont ui_font(int point_size, bool bold) {
  return font_with_fallback(QString::fromUtf8(UI_FONT_FAMILY), point_size, bold);
}

QFont system_font(int point_size, bool bold) {
  return font_with_fallback(QString::fromLatin1(SYSTEM_FONT_FAMILY), point_size, bold);
}

QFont log_font() {
  QFont font;
  font.setFamilies(families_with_fallback(QStringLiteral("Consolas"), true));
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(9);
  return font;
}

QFont application_font() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setFamilies(families_with_fallback(font.family()));
  return font;
}

}  // namespace reelnest::gui
