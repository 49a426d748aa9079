/*
 * Loads Qt's own Persian texts, installs them for the application and hands the translator to the
 * caller.
 */
#include "gui/kit/qt_translation.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <cstdio>

namespace reelnest::gui {

std::unique_ptr<QTranslator> install_qt_translation() {
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  auto translator = std::make_unique<QTranslator>();
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("qtbase"),
                        QStringLiteral("_"), folder)) {
    std::fprintf(stderr, "ترجمه فارسی Qt پیدا نشد: %s\n", qPrintable(folder));
    return nullptr;
  }
  // Installing doesn't pass ownership to Qt: when the returned pointer dies, the translator is
  // removed and the Persian texts go with it.
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

}  // namespace reelnest::gui
