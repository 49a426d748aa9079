/*
 * Turns the outcome of a batch into a report and carries out the user's answer to it.
 * batch_report_of decides whether there is anything to show and which offers go with it;
 * finish_batch shows the report and, for two of the choices, passes the failed links to
 * restore_links. The links travel beside the report, which itself only says whether to offer them.
 */
#include "gui/batch/batch_report.h"

#include <QApplication>
#include <QLineEdit>

#include "gui/batch/batch_window.h"
#include "gui/kit/dialog_provider.h"
#include "gui/kit/link_list.h"

namespace reelnest::gui {
namespace {

QString text_of(const std::string& text) {
  return QString::fromStdString(text);
}

// The built count is given even when it is 0, the other two only when above 0. Five built, two
// failed and no failed steps make a heading of two parts, 5 and 2, closed by the colon.
QString heading_of(const batch::BatchOutcome& outcome) {
  QString heading = QStringLiteral("%1 فیلم ساخته شد").arg(outcome.built);
  if (outcome.failed > 0) {
    heading += QStringLiteral("، %1 لینک ناموفق").arg(outcome.failed);
  }
  if (!outcome.failed_steps.empty()) {
    heading += QStringLiteral("، %1 فیلم با مرحلهٔ ناموفق").arg(outcome.failed_steps.size());
  }
  return heading + QStringLiteral(":");
}

}  // namespace

std::optional<RunReport> batch_report_of(const batch::BatchOutcome& outcome,
                                         const std::vector<GatheredNotice>& notices) {
  if (notices.empty() && outcome.failed_steps.empty() && outcome.failed_links.empty()) {
    return std::nullopt;
  }
  RunReport report;
  // Notices alone bring up a report but keep its plain title; a failed link or step switches to
  // the title that speaks of errors.
  const bool failures = outcome.failed > 0 || !outcome.failed_steps.empty();
  report.title = failures ? QStringLiteral("پایان عملیات با خطا") : QStringLiteral("پایان عملیات");
  report.heading = heading_of(outcome);
  QStringList details;
  for (const GatheredNotice& notice : notices) {
    report.lines.push_back(QStringLiteral("• ") + text_of(notice.summary));
    details.push_back(text_of(notice.details));
  }
  for (const std::string& line : outcome.failed_steps) {
    report.lines.push_back(QStringLiteral("⚠️ مرحلهٔ ناموفق در ") +
                           text_of(line));
  }
  report.details = details.join(QStringLiteral("\n\n"));
  report.offer_restore = !outcome.failed_links.empty();
  report.offer_key_settings = outcome.api_key_missing;
  return report;
}

// A row of blanks counts as empty, and filled rows are never overwritten. With rows "a", "", "b"
// and links x, y, x goes into the second row and y into a new fourth one.
void restore_links(LinkList& list, const QStringList& links) {
  qsizetype next = 0;
  for (const RoundedEntry& row : list.url_entries()) {
    if (next == links.size()) {
      return;
    }
    if (row.entry->text().trimmed().isEmpty()) {
      row.entry->setText(links[next++]);
    }
  }
  // Rows are added only after the walk over the existing ones, so the list does not grow while it
  // is being iterated.
  while (next < links.size()) {
    list.add_url_field().setText(links[next++]);
  }
}

void finish_batch(BatchWindow& window, const std::optional<RunReport>& report,
                  const QStringList& failed_links) {
  if (!window.widget().isActiveWindow()) {
    QApplication::alert(&window.widget());
  }
  if (!report) {
    return;
  }
  switch (window.dialogs().show_run_report(&window.widget(), *report)) {
    case RunReportChoice::restore_links:
      restore_links(window.link_list(), failed_links);
      window.log_message("↩️ لینکهای ناموفق به فهرست برگشتند: " +
                         std::to_string(failed_links.size()));
      break;
    case RunReportChoice::open_key_settings:
      // The links failed for want of the key: they are there again once it is set.
      restore_links(window.link_list(), failed_links);
      window.open_tmdb_key_settings();
      break;
    case RunReportChoice::close:
      break;
  }
}

}  // namespace reelnest::gui
