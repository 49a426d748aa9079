#include "gui/batch/batch_actions.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>
#include <optional>

#include "core/app/poster_random_seed.h"
#include "core/app/tmdb_key.h"
#include "core/base/resource_path.h"
#include "core/base/utf8_path.h"
#include "core/download/idm_handoff.h"
#include "core/download/internal_download.h"
#include "core/sharing/social_post.h"
#include "core/store/user_settings.h"
#include "core/telegram/connection_check.h"
#include "core/telegram/telegram_settings.h"
#include "gui/batch/batch_report.h"
#include "gui/batch/batch_window.h"
#include "gui/batch/direct_download_card.h"
#include "gui/batch/save_card.h"
#include "gui/kit/job_runner.h"
#include "gui/kit/link_list.h"
#include "gui/kit/link_paste.h"
#include "gui/telegram/telegram_posting.h"

namespace reelnest::gui {
namespace {

using TitleBuilt = std::function<void(const std::string&, const store::Json&)>;

// Each title built goes to the posting queue with the post text as the share window would first
// show it; the queue's reports come back to the operation log. Made on the GUI thread, called on
// the batch's worker (the queue takes jobs from any thread).
TitleBuilt automatic_posting(BatchWindow& window, telegram::TelegramTarget target,
                             sharing::ChannelLinks links) {
  // The queue's thread hands its lines over through the window's job runner, which the window
  // destroys only after the queue (and so after the queue's thread has ended).
  return [&window, target = std::move(target), links = std::move(links)](
             const std::string& imdb_code, const store::Json& last_movie_info) {
    telegram::PostJob job;
    job.target = target;
    job.post = telegram::title_post_of(
        last_movie_info, imdb_code, sharing::format_last_movie_for_social(last_movie_info, links));
    job.status = [&window](const std::string& line) {
      window.jobs().post_to_window([&window, line] { window.log_message(line); });
    };
    job.done = [&window](const telegram::PostReport& report) {
      window.jobs().post_to_window([&window, line = report.line] { window.log_message(line); });
    };
    window.telegram().queue().enqueue(std::move(job));
  };
}

// Each title built has its post reported unsent and kept pending: Telegram was out of reach
// when the run began.
TitleBuilt unsent_posting(BatchWindow& window, const base::Context& context,
                          telegram::TelegramTarget target, sharing::ChannelLinks links,
                          std::string reason) {
  return [&window, &context, target = std::move(target), links = std::move(links),
          reason = std::move(reason)](const std::string& imdb_code,
                                      const store::Json& last_movie_info) {
    const telegram::TitlePost post = telegram::title_post_of(
        last_movie_info, imdb_code, sharing::format_last_movie_for_social(last_movie_info, links));
    const telegram::PostReport report =
        telegram::keep_unsent(context, window.telegram().record(), target.chat_id, post, reason);
    window.jobs().post_to_window([&window, line = report.line] { window.log_message(line); });
  };
}

// With automatic posting on, the bot and the channel are asked about first, on the worker.
// Refused for good: the run does not begin (a box says why). Out of reach: the titles are
// built and their posts reported unsent. Ready: each title built goes to the queue.
std::optional<TitleBuilt> posting_after_check(BatchWindow& window, const base::Context& context,
                                              const telegram::TelegramTarget& target,
                                              const sharing::ChannelLinks& links,
                                              base::UserInterface& ui) {
  const telegram::ConnectionVerdict verdict =
      telegram::check_connection(target.connection, target.chat_id);
  if (verdict.ok) {
    context.log.info("تلگرام پیش از ساخت بررسی شد: " + verdict.text);
    return automatic_posting(window, target, links);
  }
  if (verdict.state == telegram::ConnectionState::refused) {
    const std::string line = telegram::stopped_before_build_line(verdict);
    context.log.error(line);
    ui.log_message("❌ " + line);
    ui.show_error("ارسال خودکار به کانال تلگرام", line);
    return std::nullopt;
  }
  const std::string line = telegram::kept_unsent_line(verdict);
  context.log.warning(line);
  ui.log_message(line);
  return unsent_posting(window, context, target, links, verdict.text);
}

}  // namespace

batch::BatchRequest batch_request_of(BatchWindow& window) {
  batch::BatchRequest request;
  LinkList& rows = window.link_list();
  const QStringList texts = rows.texts();
  for (qsizetype i = 0; i < texts.size(); ++i) {
    const QString& row = texts[i];
    const auto index = static_cast<std::size_t>(i);
    // A row without an IMDb code cannot become a title: it is marked where the user sees it
    // and left out, and the rest of the list is built.
    if (!row.trimmed().isEmpty() && !holds_imdb_code(row)) {
      rows.mark_row(index, QStringLiteral("این ردیف کد IMDb (مانند tt0111161) ندارد"));
      window.log_message(QStringLiteral("⚠️ ردیف %1 کد IMDb ندارد و رد شد: %2")
                             .arg(i + 1)
                             .arg(row.trimmed())
                             .toStdString());
      continue;
    }
    rows.mark_row(index, QString());
    request.links.push_back(row.toStdString());
  }
  request.save_path = window.save_card().entry_save_path().text().toStdString();
  request.trailer = window.trailer_enabled();
  request.make_icon = window.make_icon_enabled();
  request.dubsub_mode = window.dubsub_mode().toStdString();
  request.direct_link = window.direct_download_card().entry_custom_url().text().toStdString();
  return request;
}

void save_movies(BatchWindow& window, const base::Context& context, app::AppState& state) {
  const base::Settings settings = app::current_settings(context);
  save_movies(window, context, settings, state);
}

void save_movies(BatchWindow& window, const base::Context& context, const base::Settings& settings,
                 app::AppState& state) {
  // What the window shows is taken now, on the GUI thread; the run owns `state` until it ends
  // (the controls that change it are disabled meanwhile).
  batch::BatchRequest request = batch_request_of(window);
  std::filesystem::path resource_dir = base::find_resource_dir(
      base::path_from_utf8(QCoreApplication::applicationDirPath().toStdString()));
  std::optional<telegram::TelegramTarget> posting_target;
  if (window.auto_post_enabled()) {
    posting_target = telegram::telegram_target(context, settings);
  }
  window.jobs().start([&window, &context, &state, settings, request = std::move(request),
                       resource_dir = std::move(resource_dir),
                       posting_target = std::move(posting_target)](base::UserInterface& ui) {
    TitleBuilt title_built;
    if (posting_target) {
      std::optional<TitleBuilt> posting =
          posting_after_check(window, context, *posting_target, state.links, ui);
      if (!posting) {
        return;
      }
      title_built = std::move(*posting);
    }
    imaging::RandomEngine random(app::poster_random_seed());
    GatheringUserInterface gathering(ui);
    batch::BatchServices services(context, settings, state, gathering, resource_dir, random);
    services.title_built = title_built;
    const batch::BatchOutcome outcome = batch::save_movies(services, request);
    if (!outcome.started) {
      gathering.show_gathered_boxes();
      return;
    }
    QStringList failed_links;
    for (const std::string& link : outcome.failed_links) {
      failed_links.push_back(QString::fromStdString(link));
    }
    // After the run's last line; the report opens once the queued calls are done, so its event
    // loop runs outside them.
    window.jobs().post_to_window(
        [&window, report = batch_report_of(outcome, gathering.notices()), failed_links] {
          QTimer::singleShot(0, &window.widget(), [&window, report, failed_links] {
            finish_batch(window, report, failed_links);
          });
        });
  });
}

void on_download_internal(BatchWindow& window, const base::Context& context) {
  const DirectDownloadTarget target = window.direct_download_target();
  window.jobs().start([&context, link = target.link.toStdString(),
                       destination = target.destination.toStdString()](base::UserInterface& ui) {
    download::download_file_internal(context, ui, link, destination);
  });
}

void on_download_idm(BatchWindow& window, const base::Context& context) {
  const DirectDownloadTarget target = window.direct_download_target();
  window.jobs().start([&context, link = target.link.toStdString(),
                       destination = target.destination.toStdString()](base::UserInterface& ui) {
    download::download_with_idm(context, ui, link, destination);
  });
}

}  // namespace reelnest::gui
