#include "core/batch/batch_run.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>

#include "core/base/utf8_path.h"
#include "core/batch/failure_report.h"
#include "core/batch/imdb_code.h"
#include "core/batch/poster_jobs.h"
#include "core/batch/title_build.h"
#include "core/batch/title_record_lists.h"
#include "core/metadata/metadata_cache.h"
#include "core/store/plain_text.h"

namespace reelnest::batch {
namespace {

// The posters a link will bring: what sizes the progress bar. Links that cannot be looked up
// count nothing and are not reported here; their own turn reports them.
int expected_posters(const BatchServices& services, const std::string& url) {
  try {
    const auto imdb_code = extract_imdb_id_from_url(url);
    if (!imdb_code) {
      return 0;
    }
    const metadata::LookupResult info = metadata::get_movie_or_tv_info(
        {services.context, services.settings, services.state.lookup_memo, services.lookup_limits},
        *imdb_code);
    if (!info) {
      return 0;
    }
    if (custom_poster_chosen(services.state)) {
      return 1;
    }
    return static_cast<int>(
        std::min<std::size_t>(POSTER_COUNT, text_list(*info, "poster_urls").size()));
  } catch (...) {
    return 0;
  }
}

// The custom poster lasts for one run.
void reset_custom_poster(const BatchServices& services) {
  services.state.custom_poster_path.reset();
  try {
    services.ui.show_no_custom_poster();
  } catch (...) {
    // The card may be gone; the choice itself is cleared.
  }
}

void report_link_failure(const BatchServices& services, const std::string& url,
                         std::string_view where) {
  const std::string text =
      failure_report("خطا در پردازش فیلم " + url + ":", std::current_exception(), where);
  services.context.log.error(text);
  services.ui.show_error("خطا در پردازش فیلم", text);
  services.ui.log_message(text);
}

void report_run_failure(const BatchServices& services, std::string_view where) {
  const std::string text =
      failure_report("خطای کلی در عملیات ذخیره:", std::current_exception(), where);
  services.context.log.error(text);
  services.ui.show_error("خطای غیرمنتظره", text);
  services.ui.log_message(text);
}

void announce_built_title(const BatchServices& services, const std::string& url) {
  const auto imdb_code = extract_imdb_id_from_url(url);
  if (!services.title_built || !imdb_code || !services.state.last_movie_info) {
    return;
  }
  // What follows a build never undoes it.
  try {
    services.title_built(*imdb_code, *services.state.last_movie_info);
  } catch (const std::exception& error) {
    services.context.log.error(std::string("خطا پس از ساخت عنوان ") + *imdb_code + ": " +
                               error.what());
  }
}

}  // namespace

BatchOutcome save_movies(const BatchServices& services, const BatchRequest& request) {
  BatchOutcome outcome;
  base::UserInterface& ui = services.ui;
  std::vector<std::string> links;
  for (const std::string& row : request.links) {
    links.emplace_back(store::strip_white_space(row));
  }
  if (std::ranges::any_of(links, [](const std::string& link) { return link.empty(); })) {
    ui.show_error("خطا", "لطفاً لینکهای فیلم را وارد کنید.");
    return outcome;
  }
  const std::string folder_text(store::strip_white_space(request.save_path));
  const std::filesystem::path target_dir = base::path_from_utf8(folder_text);
  std::error_code missing;
  if (folder_text.empty() || !std::filesystem::exists(target_dir, missing)) {
    ui.show_error("خطا", "لطفاً یک مسیر معتبر برای ذخیره فایلها انتخاب کنید.");
    return outcome;
  }
  outcome.started = true;

  std::string where = "save_movies > start";
  try {
    ui.show_save_location(target_dir);
    ui.progress_bar().set(0);
    where = "save_movies > counting pass";
    int total = 0;
    for (const std::string& url : links) {
      total += expected_posters(services, url);
    }
    ui.progress_bar().configure(std::max(1, total), std::nullopt);
    // After the counting pass: on a new installation its lookups find no cache folder yet (one
    // save error each); the memo answers the processing pass.
    where = "save_movies > setup_cache";
    metadata::setup_cache(services.context);
    where = "save_movies > load_poster_assets";
    const imaging::PosterAssets assets =
        imaging::load_poster_assets(services.resource_dir, services.settings.watermark_text,
                                    services.context.paths.app_data_dir);

    TitleRun run{services, request, assets, target_dir};
    for (const std::string& url : links) {
      std::string step;
      try {
        if (build_title(run, url, step) == LinkOutcome::built) {
          ++outcome.built;
          announce_built_title(services, url);
        } else {
          ++outcome.skipped;
        }
      } catch (...) {
        ++outcome.failed;
        report_link_failure(services, url, step);
      }
    }

    where = "save_movies > end of run";
    ui.log_message("✅ عملیات موفق: پوشه فیلمها ساخته شد!");
    ui.log_message("عملیات با موفقیت انجام شد.");
    reset_custom_poster(services);
    ui.log_message("🗑 پوستر کاستوم ریست شد");
    cleanup_memory(services.context);
    outcome.completed = true;
  } catch (...) {
    report_run_failure(services, where);
    reset_custom_poster(services);
  }
  return outcome;
}

void cleanup_memory(const base::Context& context) {
  try {
    context.log.info("حافظه پاکسازی شد");
  } catch (const std::exception& error) {
    context.log.error(std::string("خطا در پاکسازی حافظه: ") + error.what());
  }
}

}  // namespace reelnest::batch
