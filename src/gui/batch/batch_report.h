#pragma once

#include <QStringList>
#include <optional>
#include <vector>

#include "core/batch/batch_run.h"
#include "gui/batch/gathering_user_interface.h"
#include "gui/kit/run_report.h"

namespace reelnest::gui {

class BatchWindow;
class LinkList;

// The report of a finished batch: its failed links, failed steps and the boxes it raised; nothing
// when there is nothing to tell.
std::optional<RunReport> batch_report_of(const batch::BatchOutcome& outcome,
                                         const std::vector<GatheredNotice>& notices);

// Puts `links` back into the list: into its empty rows first, then into rows added below.
void restore_links(LinkList& list, const QStringList& links);

// Once a batch has ended, on the GUI thread: flashes the taskbar entry when the window is not
// the active one, then shows the report (when there is one) and does what the user chose.
void finish_batch(BatchWindow& window, const std::optional<RunReport>& report,
                  const QStringList& failed_links);

}  // namespace reelnest::gui
