/*
 * Registers the object with QDesktopServices for each listed scheme, collects the URLs handed to
 * it, and unregisters the schemes on destruction.
 */
#include "url_recorder.h"

#include <QDesktopServices>

namespace reelnest::gui::test {

namespace {
const char* const SCHEMES[] = {"http", "https", "file"};
}

UrlRecorder::UrlRecorder() {
  for (const char* scheme : SCHEMES) {
    // Qt finds the slot by this name.
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
  }
}

UrlRecorder::~UrlRecorder() {
  for (const char* scheme : SCHEMES) {
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
}

void UrlRecorder::open(const QUrl& url) {
  opened_ << url.toString();
}

}  // namespace reelnest::gui::test
