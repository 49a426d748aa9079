/*
 * Connects the main window to the batch, posting and download code. A batch run gathers the
 * window's inputs into a request, bundles context, settings, state and a random engine into
 * services, and passes both on. When automatic posting is on, a callback is installed first that
 * turns a built title into a job on the Telegram queue. The two download functions read link and
 * destination from the window and differ in the downloader they call.
 */
#include "gui/batch/batch_actions.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <random>

#include "core/base/resource_path.h"
#include "core/base/utf8_path.h"
#include "core/download/idm_handoff.h"
#include "core/download/internal_download.h"
#include "core/sharing/social_post.h"
#include "core/store/user_settings.h"
#include "core/telegram/telegram_settings.h"
#include "gui/app/direct_download_card.h"
#include "gui/app/link_list.h"
#include "gui/app/main_window.h"
#include "gui/app/save_card.h"
#include "gui/telegram/background_task.h"
#include "gui/telegram/telegram_posting.h"

namespace reelnest::gui {
namespace {

// Each title built goes to the posting queue with the post text as the share window would first
// show it; the queue's reports come back to the operation log.
std::function<void(const std::string&, const store::Json&)> automatic_posting(
    MainWindow& window, telegram::TelegramTarget target, sharing::ChannelLinks links) {
  // The target and links are held by value, so one run posts with the values it started with. The
  // window is held by reference and has to exist whenever the callback runs.
  return [&window, target = std::move(target), links = std::move(links)](
             const std::string& imdb_code, const store::Json& last_movie_info) {
    // A job can wait in the queue after this callback returns. The QPointer becomes null when the
    // window is destroyed, and it goes to deliver_to_gui with each line so that the bare reference
    // is not the sole link to the window.
    const QPointer<QObject> guard(&window);
    telegram::PostJob job;
    // Copied, not moved, because the callback serves further titles of the same run.
    job.target = target;
    job.post = telegram::title_post_of(
        last_movie_info, imdb_code, sharing::format_last_movie_for_social(last_movie_info, links));
    job.status = [&window, guard](const std::string& line) {
      deliver_to_gui(guard, [&window, line] { window.log_message(line); });
    };
    job.done = [&window, guard](const telegram::PostReport& report) {
      deliver_to_gui(guard, [&window, line = report.line] { window.log_message(line); });
    };
    window.telegram().queue().enqueue(std::move(job));
  };
}

}  // namespace

// Takes a snapshot in row order. Nothing is trimmed, checked or filtered here, so an empty field
// reaches the batch as an empty string.
batch::BatchRequest batch_request_of(MainWindow& window) {
  batch::BatchRequest request;
  for (const QString& row : window.link_list().texts()) {
    request.links.push_back(row.toStdString());
  }
  request.save_path = window.save_card().entry_save_path().text().toStdString();
  request.trailer = window.trailer_enabled();
  request.make_icon = window.make_icon_enabled();
  request.dubsub_mode = window.dubsub_mode().toStdString();
  request.direct_link = window.direct_download_card().entry_custom_url().text().toStdString();
  return request;
}

void save_movies(MainWindow& window, const base::Context& context, app::AppState& state) {
  // Loaded from the store on each call, so settings saved since the last run take effect in this
  // one.
  const base::Settings settings = app::resolve_settings(store::load_user_settings(context));
  save_movies(window, context, settings, state);
}

void save_movies(MainWindow& window, const base::Context& context, const base::Settings& settings,
                 app::AppState& state) {
  // Declared before the services that are built with it, so it is destroyed after them.
  imaging::RandomEngine random(std::random_device{}());
  batch::BatchServices services(context, settings, state, window.ui(),
                                base::find_resource_dir(base::path_from_utf8(
                                    QCoreApplication::applicationDirPath().toStdString())),
                                random);
  if (window.auto_post_enabled()) {
    // Has to be set before the run below starts. The target is looked up once here, not again for
    // each title.
    services.title_built =
        automatic_posting(window, telegram::telegram_target(context, settings), state.links);
  }
  batch::save_movies(services, batch_request_of(window));
}

void on_download_internal(MainWindow& window, const base::Context& context) {
  // Asked for at the moment of the call, so the destination reflects the window's present state.
  const DirectDownloadTarget target = window.direct_download_target();
  download::download_file_internal(context, window.ui(), target.link.toStdString(),
                                   target.destination.toStdString());
}

void on_download_idm(MainWindow& window, const base::Context& context) {
  const DirectDownloadTarget target = window.direct_download_target();
  download::download_with_idm(context, window.ui(), target.link.toStdString(),
                              target.destination.toStdString());
}

}  // namespace reelnest::gui
