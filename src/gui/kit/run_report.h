#pragma once

#include <QString>
#include <QStringList>

namespace reelnest::gui {

// What one box at the end of a batch tells: every failed link and step, and every box the run
// raised, as one Persian line each; the technical details behind them.
struct RunReport {
  QString title;
  QString heading;
  QStringList lines;
  QString details;
  bool offer_restore = false;       // failed links can go back into the link list
  bool offer_key_settings = false;  // a link failed for want of a TMDB key
};

enum class RunReportChoice { close, restore_links, open_key_settings };

}  // namespace reelnest::gui
