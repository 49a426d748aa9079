#include "core/batch/batch_run.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>

#include "core/base/unicode_space.h"
#include "core/batch/counting_pass.h"
#include "core/batch/failure_report.h"
#include "core/batch/imdb_code.h"
#include "core/batch/leftover_sweep.h"
#include "core/batch/poster_jobs.h"
#include "core/batch/prefetch_queue.h"
#include "core/batch/run_lookups.h"
#include "core/batch/save_location.h"
#include "core/batch/title_build.h"
#include "core/batch/title_record_lists.h"
#include "core/imaging/image_codec.h"
#include "core/metadata/metadata_cache.h"

namespace reelnest::batch {
namespace {

// The custom poster lasts for one run.
void reset_custom_poster(const BatchServices& services) {
  services.state.custom_poster_path.reset();
  try {
    services.ui.show_no_custom_poster();
  } catch (...) {
    // The card may be gone; the choice itself is cleared.
  }
}

// The type behind an exception_ptr shows only when it is rethrown, so it is thrown and caught
// again here. The pointer must not be null.
bool is_key_rejection(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const metadata::ApiKeyRejectedError&) {
    return true;
  } catch (...) {
    return false;
  }
}

bool is_missing_key(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const metadata::MissingApiKeyError&) {
    return true;
  } catch (...) {
    return false;
  }
}

// A refused API key fails every link of the run alike: its box is shown once.
void report_link_failure(const BatchServices& services, RunLookups& lookups, const std::string& url,
                         std::string_view where, BatchOutcome& outcome) {
  const std::exception_ptr failure = std::current_exception();
  const std::string text = failure_report("خطا در پردازش فیلم " + url + ":", failure, where);
  services.context.log.error(text);
  outcome.failed_links.push_back(url);
  outcome.api_key_missing = outcome.api_key_missing || is_missing_key(failure);
  if (!is_key_rejection(failure)) {
    services.ui.show_failure(failure_notice("خطا در پردازش فیلم", "خطا در پردازش فیلم " + url + ":",
                                            url, failure, where));
  } else if (lookups.take_key_rejection_box()) {
    services.ui.show_error("خطا", failure_message(failure));
  }
  services.ui.log_message(text);
}

void report_end_of_run(const BatchServices& services, const BatchOutcome& outcome,
                       std::size_t links) {
  base::UserInterface& ui = services.ui;
  if (outcome.stopped) {
    ui.log_message("⏹ عملیات متوقف شد: " + std::to_string(outcome.built) + " از " +
                   std::to_string(links) + " فیلم ساخته شد");
  } else if (outcome.failed == 0 && outcome.failed_steps.empty()) {
    ui.log_message("✅ عملیات موفق: پوشه فیلمها ساخته شد!");
    ui.log_message("عملیات با موفقیت انجام شد.");
  } else if (outcome.built == 0) {
    ui.log_message("❌ هیچ فیلمی ساخته نشد");
  } else {
    // A title built with a failed step is one of the cases with errors, as the summary of the
    // command line counts it.
    const std::size_t with_errors =
        static_cast<std::size_t>(outcome.failed) + outcome.failed_steps.size();
    ui.log_message("⚠️ عملیات پایان یافت: " + std::to_string(outcome.built) +
                   " فیلم ساخته شد، " + std::to_string(with_errors) + " مورد با خطا");
  }
}

void report_run_failure(const BatchServices& services, std::string_view where) {
  const std::exception_ptr failure = std::current_exception();
  const std::string text = failure_report("خطای کلی در عملیات ذخیره:", failure, where);
  services.context.log.error(text);
  services.ui.show_failure(failure_notice(
      "خطای غیرمنتظره", "خطای کلی در عملیات ذخیره:", "عملیات ذخیره", failure, where));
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

// The poster plan of link `index` as its turn will make it, unless that turn cannot reach the
// posters or is sure to be answered from elsewhere. Made on a thread of the prefetch while the
// run builds earlier links: it reads only what the run does not change (the codes, the request,
// the destination as it is now); the turn checks the plan against its own.
std::optional<PosterPlan> plan_ahead(const TitleRun& run, CountingPass& counting,
                                     const std::vector<std::optional<std::string>>& codes,
                                     std::size_t index, std::uint32_t seed, std::stop_token stop) {
  const BatchServices& services = run.services;
  const std::optional<std::string>& code = codes[index];
  // The run's codes taken up are those of earlier links (the set is emptied at its start), so a
  // repeat of an earlier link's code is all that is skipped unasked.
  if (!code || std::find(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(index), code) !=
                   codes.begin() + static_cast<std::ptrdiff_t>(index)) {
    return std::nullopt;
  }
  const metadata::LookupResult found = counting.title_ahead(index, std::move(stop));
  if (!found) {
    return std::nullopt;
  }
  try {
    return poster_plan(services, run.request, found,
                       title_folder_for(services, run.target_dir, *found, run.request.dubsub_mode),
                       seed);
  } catch (...) {
    return std::nullopt;  // the link's turn reports it
  }
}

// The counting pass and every link's turn. Whatever works beside the run (the lookups and the
// titles prepared ahead) has ended when this returns.
void build_links(const BatchServices& services, const BatchRequest& request,
                 const std::vector<std::string>& links, const std::filesystem::path& target_dir,
                 BatchOutcome& outcome, std::string& where) {
  base::UserInterface& ui = services.ui;
  where = "save_movies > counting pass";
  RunLookups lookups(services);
  CountingPass counting(services, links);
  // The bar's maximum starts at the most the links can bring and follows the counting pass
  // down to its sum, so the bar never moves back.
  int total = counting.expected_posters();
  ui.progress_bar().configure(std::max(1, total), std::nullopt);
  where = "save_movies > load_poster_assets";
  const imaging::PosterAssets assets = imaging::load_poster_assets(
      services.resource_dir, services.settings.watermark_text, services.context.paths.app_data_dir);
  if (assets.fonts.empty()) {
    services.context.log.warning(
        "هیچ فونتی برای نوشتن روی پوستر پیدا نشد (نه فونت برنامه و نه فونت سیستم)؛ پوسترها "
        "بدون متن ساخته می‌شوند");
  }

  TitleRun run{services, request, assets, target_dir, lookups};
  std::vector<std::optional<std::string>> codes;
  for (const std::string& url : links) {
    codes.push_back(imdb_code_of(url));
  }
  PrefetchQueue prefetch(
      services, assets, run.image_slots, links.size(), services.settings.prefetch_titles,
      [&](std::size_t index, std::uint32_t seed, std::stop_token stop) {
        return plan_ahead(run, counting, codes, index, seed, std::move(stop));
      },
      services.prefetch_held_bytes);
  run.take_prepared = [&](const PosterPlan& plan) { return prefetch.take(run.link_index, plan); };
  for (std::size_t index = 0; index < links.size(); ++index) {
    const std::string& url = links[index];
    if (ui.stop_token().stop_requested()) {
      outcome.stopped = true;
      break;
    }
    where = "save_movies > counting pass";
    counting.count(lookups, index);
    if (const int expected = counting.expected_posters(); expected != total) {
      total = expected;
      ui.progress_bar().configure(std::max(1, total), std::nullopt);
    }
    where = "save_movies > build";
    run.link_index = index;
    run.seed = prefetch.turn(index);
    std::string step;
    run.failed_steps.clear();
    try {
      if (build_title(run, url, step) == LinkOutcome::built) {
        ++outcome.built;
        if (!run.failed_steps.empty()) {
          outcome.failed_steps.push_back(failed_steps_line(run));
        }
        announce_built_title(services, url);
      } else {
        ++outcome.skipped;
      }
    } catch (const RunStopped&) {
      outcome.stopped = true;
      break;
    } catch (...) {
      ++outcome.failed;
      report_link_failure(services, lookups, url, step, outcome);
    }
    // A kept file set aside during this link is told before the next one.
    base::show_user_notices(*services.context.notices, ui);
  }
}

}  // namespace

BatchOutcome save_movies(const BatchServices& services, const BatchRequest& request) {
  BatchOutcome outcome;
  base::UserInterface& ui = services.ui;
  std::vector<std::string> links;
  // An empty row is no link: it is passed over, and only a run without any link is refused.
  for (const std::string& row : request.links) {
    if (const std::string_view link = base::strip_pasted_link(row); !link.empty()) {
      links.emplace_back(link);
    }
  }
  if (links.empty()) {
    ui.show_error("خطا", "لطفاً لینکهای فیلم را وارد کنید.");
    return outcome;
  }
  const SaveLocation location = check_save_location(request.save_path);
  if (!location.refusal.empty()) {
    ui.show_error("خطا", location.refusal);
    return outcome;
  }
  const std::filesystem::path& target_dir = location.folder;
  outcome.started = true;
  // A code is skipped unasked only when it repeats within this run; a title an earlier run of
  // the session built is asked about like any title the index lists.
  services.state.processed_imdb_ids.clear();
  const imaging::ImageLibraryLog image_log(services.context.log);

  std::string where = "save_movies > start";
  try {
    ui.show_save_location(target_dir);
    base::show_user_notices(*services.context.notices, ui);
    ui.progress_bar().set(0);
    where = "save_movies > sweep the destination";
    sweep_destination(services.context, target_dir);
    // Before the counting pass, so that a new installation caches its first lookups.
    where = "save_movies > setup_cache";
    metadata::setup_cache(services.context);
    build_links(services, request, links, target_dir, outcome, where);

    where = "save_movies > end of run";
    report_end_of_run(services, outcome, links.size());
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
  // Without this handler, an exception from the info line would reach the outer handler of
  // save_movies and turn a finished run into a reported run failure.
  try {
    context.log.info("حافظه پاکسازی شد");
  } catch (const std::exception& error) {
    context.log.error(std::string("خطا در پاکسازی حافظه: ") + error.what());
  }
}

}  // namespace reelnest::batch
