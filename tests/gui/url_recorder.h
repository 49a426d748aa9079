#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace reelnest::gui::test {

// Takes the place of the desktop's browser and file manager while it lives: every URL the
// program opens (http, https, file) is recorded instead.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  UrlRecorder();
  ~UrlRecorder() override;

  const QStringList& opened() const { return opened_; }

 public slots:
  void open(const QUrl& url);

 private:
  QStringList opened_;
};

}  // namespace reelnest::gui::test
