#pragma once

#include <QLabel>
#include <QString>

#include "core/app/settings.h"
#include "core/base/context.h"

class QFrame;

namespace reelnest::gui {

class MainWindow;

// A label that opens a page when the first mouse button is pressed on it.
class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  LinkLabel(const QString& text, QString url, QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QString url_;
};

// Builds the strip along the bottom of the main window around `text`: the advertisement label
// (opening the product page) and the hint line beside it. Returns the strip.
QFrame* build_advertisement_strip(MainWindow& window, const QString& text,
                                  const base::Settings& settings);

// Builds the strip with an empty line at once and fetches the advertisement text on a worker
// beside whatever else runs (at most the fetch's time-out per wait); the line shows the text
// when it has arrived.
QFrame* load_advertisement(MainWindow& window, const base::Context& context,
                           const base::Settings& settings);

}  // namespace reelnest::gui
