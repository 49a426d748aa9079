#include "core/batch/title_posters.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/artwork/composite_images.h"
#include "core/base/file_name.h"
#include "core/base/name_fitting.h"
#include "core/base/utf8_path.h"
#include "core/batch/fact_table.h"
#include "core/batch/failure_report.h"
#include "core/batch/last_title_record.h"
#include "core/batch/title_build.h"
#include "core/batch/title_record_lists.h"
#include "core/imaging/folder_icon.h"
#include "core/imaging/folder_shell_settings.h"
#include "core/imaging/image_codec.h"
#include "core/store/plain_text.h"

namespace reelnest::batch {
namespace {

constexpr std::size_t MAX_THUMBNAIL_POSTERS = 5;
// The composite poster's name is "composite_" + the poster's.
constexpr std::size_t COMPOSITE_PREFIX_LENGTH = 10;

// Dereferences plan.info, so the plan must hold a record here and in the functions below.
std::string title_en_of(const PosterPlan& plan) {
  return member_text(*plan.info, "title_en");
}

// The first poster is the main picture, so thumbnails start at the second. Eight URLs give those
// at indexes 1 to 5, two URLs give one, and a single URL gives none.
std::vector<std::string> thumbnail_posters(const std::vector<std::string>& poster_urls) {
  if (poster_urls.size() <= 1) {
    return {};
  }
  const std::size_t end = std::min(poster_urls.size(), 1 + MAX_THUMBNAIL_POSTERS);
  return {poster_urls.begin() + 1, poster_urls.begin() + static_cast<std::ptrdiff_t>(end)};
}

std::vector<artwork::PosterRequest> poster_requests(
    const BatchServices& services, const PosterPlan& plan,
    const std::optional<CompositeSource>& source,
    const std::shared_ptr<net::TransferSlots>& transfer_slots,
    const std::shared_ptr<const artwork::TitleImages>& images) {
  const metadata::TitleInfo& info = *plan.info;
  const std::vector<std::string> poster_urls = text_list(info, "poster_urls");
  std::vector<std::string> posters(
      poster_urls.begin(), poster_urls.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                     poster_urls.size(), POSTER_COUNT)));
  if (posters.empty() && plan.custom_poster) {
    posters.emplace_back(CUSTOM_POSTER_PLACEHOLDER);
  }
  std::vector<artwork::PosterRequest> requests;
  for (std::size_t i = 0; i < posters.size(); ++i) {
    artwork::PosterRequest request;
    request.poster_url = posters[i];
    request.full_path = plan.folder;
    request.filename =
        poster_file_name(plan.folder, member_text(info, "title_en"), i + 1, services.path_limit);
    request.trailer_room = base::room_inside(plan.folder, services.path_limit);
    request.info_dict = make_info_dict(info);
    request.summary = member_text(info, "overview");
    request.transfer_slots = transfer_slots;
    request.images = images;
    if (i == 0) {
      if (source) {
        request.extra_posters.push_back(source->body);
        request.second_poster = source->decoded;
      }
      request.extra_posters_urls = thumbnail_posters(poster_urls);
      if (plan.trailer) {
        request.trailer_urls = text_list(info, "trailer_urls");
      }
      request.title = member_text(info, "title_fa");
      if (const store::Json* credits = store::find_member(info, "credits_data")) {
        request.credits_data = *credits;
      }
    }
    requests.push_back(std::move(request));
  }
  return requests;
}

std::filesystem::path poster_file_of(const PosterPlan& plan,
                                     const artwork::PosterRequest& request) {
  return plan.folder / base::path_from_utf8(request.filename);
}

// Which picture the composite takes, or that it has none although TMDB has them.
void report_composite_source(TitleRun& run, const PosterPlan& plan,
                             const std::optional<CompositeSource>& source) {
  if (source) {
    // The notice is logged here, at the title's turn, even when the source was fetched ahead.
    run.services.ui.log_message(source->notice);
  } else if (!text_list(*plan.info, "poster_urls").empty() && !plan.custom_poster) {
    // A missing source counts as a failure only when there were TMDB posters to take it from and
    // no custom poster was chosen; otherwise nothing is noted.
    note_failed_step(run, "composite");
  }
}

void announce_downloads(const TitleRun& run, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    run.services.ui.log_message("در حال دانلود پوستر شماره " + std::to_string(i + 1) + " ...");
  }
}

// What the operation log says of one poster job beyond its success line.
void report_poster_outcome(TitleRun& run, std::size_t number,
                           const artwork::PosterOutcome& outcome) {
  base::UserInterface& ui = run.services.ui;
  if (outcome.custom_unreadable && outcome.saved) {
    ui.log_message("پوستر کاستوم خوانده نشد؛ پوستر TMDB به کار رفت");
  }
  if (!outcome.saved) {
    ui.log_message("پوستر شماره " + std::to_string(number) + " ساخته نشد: " + outcome.failure);
    note_failed_step(run, "poster");
  }
  if (outcome.composite == false) {
    ui.log_message("پوستر ترکیبی ساخته نشد؛ جزئیات در فایل لاگ");
    note_failed_step(run, "composite");
  }
  const imaging::MissingPictures& missing = outcome.missing_pictures;
  if (missing.thumbnails > 0 || missing.portraits > 0) {
    ui.log_message("پوستر ترکیبی بدون برخی عکسهایش ساخته شد؛ جزئیات در فایل لاگ");
  }
  if (missing.thumbnails > 0) {
    note_failed_step(run, "composite: thumbnails");
  }
  if (missing.portraits > 0) {
    note_failed_step(run, "composite: portraits");
  }
}

void report_poster_failure(const BatchServices& services, std::size_t number) {
  const std::string heading = "خطا در دانلود پوستر شماره " + std::to_string(number) + ":";
  const std::string where = "save_movies > poster job " + std::to_string(number);
  const std::string text = failure_report(heading, std::current_exception(), where);
  services.context.log.error(text);
  services.ui.log_message(text);
  services.ui.show_failure(failure_notice("خطا در دانلود پوستر", heading,
                                          "پوستر شماره " + std::to_string(number),
                                          std::current_exception(), where));
}

// How the title's icon is made once poster 1 is saved: answers whether it was.
using IconStep = std::function<bool(const std::filesystem::path& poster_file,
                                    const artwork::PosterOutcome& outcome)>;

// Takes the poster results in order: their lines, the first poster's record and icon, the
// progress, and the count at the end.
void take_poster_results(TitleRun& run, const PosterPlan& plan,
                         const std::vector<artwork::PosterRequest>& requests,
                         const std::function<artwork::PosterOutcome(std::size_t)>& result_of,
                         const IconStep& make_icon) {
  const BatchServices& services = run.services;
  int saved = 0;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    try {
      const artwork::PosterOutcome outcome = result_of(i);
      report_poster_outcome(run, i + 1, outcome);
      if (outcome.saved) {
        ++saved;
        services.ui.log_message("پوستر شماره " + std::to_string(i + 1) + " با موفقیت دانلود شد.");
        if (i == 0) {
          const std::filesystem::path poster_file = poster_file_of(plan, requests[i]);
          if (services.state.last_movie_info) {
            attach_first_poster(*services.state.last_movie_info, poster_file, plan.folder);
          }
          if (run.request.make_icon && !(make_icon(poster_file, outcome) &&
                                         imaging::set_folder_icon(services.context, plan.folder,
                                                                  imaging::FOLDER_ICON_FILE))) {
            note_failed_step(run, "icon");
          }
        }
      }
    } catch (const RunStopped&) {
      throw;  // a stop is no failed poster
    } catch (...) {
      note_failed_step(run, "poster");
      report_poster_failure(services, i + 1);
    }
    ++run.poster_progress;
    services.ui.progress_bar().animate_to(run.poster_progress, services.animation_time);
  }
  if (saved == 0) {
    services.context.log.warning("هیچ پوستری با موفقیت دانلود نشد");
    services.ui.log_message("هیچ پوستری با موفقیت دانلود نشد");
  } else {
    const std::string line = std::to_string(saved) + " پوستر با موفقیت دانلود شد";
    services.context.log.info(line);
    services.ui.log_message(line);
  }
}

// The icon from the finished poster's pixels when the job kept them, else from its file.
bool icon_from_poster(const TitleRun& run, const PosterPlan& plan,
                      const std::filesystem::path& poster_file,
                      const artwork::PosterOutcome& outcome) {
  const BatchServices& services = run.services;
  const std::filesystem::path icon_file = plan.folder / imaging::FOLDER_ICON_FILE;
  if (outcome.finished) {
    return imaging::create_folder_icon_from_pixels(services.context, run.assets, *outcome.finished,
                                                   icon_file, services.folder_mask,
                                                   title_en_of(plan), plan.mode);
  }
  return imaging::create_folder_icon_from_poster(services.context, run.assets, poster_file,
                                                 icon_file, services.folder_mask, title_en_of(plan),
                                                 plan.mode);
}

// The poster jobs of the title on their worker, now, writing as they go.
void run_poster_jobs(TitleRun& run, const PosterPlan& plan,
                     std::vector<artwork::PosterRequest> requests) {
  const BatchServices& services = run.services;
  imaging::RandomEngine random(plan.seed);
  imaging::PosterStudio studio{run.assets, random, services.settings.tmdb_image_base};
  studio.stop = services.ui.stop_token();
  if (services.poster_retry_wait) {
    studio.wait = services.poster_retry_wait;
  }
  PosterJobs jobs(services.context, studio, plan.custom_poster, requests);
  take_poster_results(
      run, plan, requests, [&jobs](std::size_t i) { return jobs.result(i); },
      [&](const std::filesystem::path& poster_file, const artwork::PosterOutcome& outcome) {
        return icon_from_poster(run, plan, poster_file, outcome);
      });
}

void process_posters_now(TitleRun& run, const PosterPlan& plan,
                         const std::shared_ptr<const artwork::TitleImages>& images) {
  const BatchServices& services = run.services;
  // The source has to be fetched before the requests are built, because the first request carries
  // its body and decoded picture.
  const std::optional<CompositeSource> source = fetch_composite_source(
      services.context, text_list(*plan.info, "poster_urls"), run.image_slots, images.get());
  report_composite_source(run, plan, source);
  std::vector<artwork::PosterRequest> requests =
      poster_requests(services, plan, source, run.image_slots, images);
  announce_downloads(run, requests.size());
  run_poster_jobs(run, plan, std::move(requests));
}

void commit_prepared_posters(TitleRun& run, const PosterPlan& plan, PreparedTitle& prepared) {
  report_composite_source(run, plan, prepared.source);
  announce_downloads(run, prepared.requests.size());
  try {
    if (prepared.files.commit(run.services.context) > 0) {
      note_failed_step(run, "icon");
    }
  } catch (const std::exception&) {
    // A file that cannot be written now is met again, and handled as it always is, by the jobs
    // done at the turn (with the same random seed, so the same pictures).
    run_poster_jobs(run, plan, std::move(prepared.requests));
    return;
  }
  take_poster_results(
      run, plan, prepared.requests,
      [&prepared](std::size_t i) {
        if (i >= prepared.outcomes.size()) {
          std::rethrow_exception(prepared.failure);
        }
        return prepared.outcomes[i];
      },
      [&](const std::filesystem::path& poster_file, const artwork::PosterOutcome& outcome) {
        if (!prepared.icon_made) {
          return icon_from_poster(run, plan, poster_file, outcome);
        }
        return *prepared.icon_made;
      });
}

}  // namespace

std::string poster_file_name(const std::filesystem::path& folder, std::string_view title_en,
                             std::size_t number, std::optional<std::size_t> path_limit) {
  const base::NameRoom room = base::room_inside(folder, path_limit).less(COMPOSITE_PREFIX_LENGTH);
  const std::string ending = "_" + std::to_string(number) + ".jpg";
  const auto compose = [&ending](const std::vector<std::string>& parts) {
    return base::sanitize_filename(parts[0] + ending);
  };
  if (auto name = base::fit_name({std::string(title_en)}, compose, room)) {
    return std::move(*name);
  }
  return base::sanitize_filename(base::cut_to_room(compose({""}), room));
}

bool PosterPlan::operator==(const PosterPlan& other) const {
  return info && other.info && (info == other.info || *info == *other.info) &&
         folder == other.folder && mode == other.mode && custom_poster == other.custom_poster &&
         make_icon == other.make_icon && trailer == other.trailer && seed == other.seed;
}

PosterPlan poster_plan(const BatchServices& services, const BatchRequest& request,
                       metadata::LookupResult info, std::filesystem::path folder,
                       std::uint32_t seed) {
  PosterPlan plan;
  plan.info = std::move(info);
  plan.folder = std::move(folder);
  plan.mode = request.dubsub_mode;
  if (custom_poster_chosen(services.state)) {
    plan.custom_poster = services.state.custom_poster_path;
  }
  plan.make_icon = request.make_icon;
  plan.trailer = request.trailer;
  plan.seed = seed;
  return plan;
}

std::unique_ptr<PreparedTitle> prepare_title_posters(
    const BatchServices& services, const imaging::PosterAssets& assets,
    const std::shared_ptr<net::TransferSlots>& transfer_slots, std::stop_token stop,
    PosterPlan plan) {
  auto prepared = std::make_unique<PreparedTitle>(services.context.log, std::move(plan));
  const PosterPlan& held_plan = prepared->plan;
  const base::Context& context = services.context;
  const base::Context held{prepared->log, context.clock,   context.paths, context.http,
                           context.waits, context.notices, context.store};
  const std::shared_ptr<const artwork::TitleImages> images =
      fetch_title_images(services, held, held_plan, transfer_slots, stop);
  prepared->seasons =
      prepare_season_folders(services, assets, held_plan.folder, *held_plan.info, held_plan.mode,
                             held_plan.make_icon, transfer_slots, images.get());
  const imaging::ImageLibraryLog image_log(prepared->log);
  prepared->source = fetch_composite_source(held, text_list(*held_plan.info, "poster_urls"),
                                            transfer_slots, images.get());
  prepared->requests =
      poster_requests(services, held_plan, prepared->source, transfer_slots, images);
  imaging::RandomEngine random(held_plan.seed);
  imaging::PosterStudio studio{assets, random, services.settings.tmdb_image_base};
  studio.stop = std::move(stop);
  if (services.poster_retry_wait) {
    studio.wait = services.poster_retry_wait;
  }
  for (std::size_t i = 0; i < prepared->requests.size(); ++i) {
    try {
      const artwork::PosterRequest& request = prepared->requests[i];
      prepared->outcomes.push_back(
          artwork::prepare_poster(held, studio, held_plan.custom_poster, request, prepared->files));
      if (i != 0 || !prepared->outcomes.back().saved || !held_plan.make_icon) {
        continue;
      }
      // The icon from the finished poster's pixels; a poster held as it came (no pixels) is
      // tried from its bytes, as its file would be.
      artwork::PosterOutcome& outcome = prepared->outcomes.back();
      std::optional<std::string> icon;
      const std::string* poster = prepared->files.bytes_of(poster_file_of(held_plan, request));
      if (outcome.finished) {
        icon = imaging::folder_icon_from_poster_pixels(held, assets, *outcome.finished,
                                                       services.folder_mask, title_en_of(held_plan),
                                                       held_plan.mode);
      } else if (poster != nullptr) {
        icon = imaging::folder_icon_from_poster_bytes(held, assets, *poster, services.folder_mask,
                                                      title_en_of(held_plan), held_plan.mode);
      }
      if (outcome.finished || poster != nullptr) {
        if (icon) {
          prepared->files.write(held_plan.folder / imaging::FOLDER_ICON_FILE, *icon);
        }
        prepared->icon_made = icon.has_value();
      }
      // The prepared title waits for its turn without its pictures.
      outcome.finished.reset();
    } catch (...) {
      prepared->failure = std::current_exception();
      break;
    }
  }
  for (artwork::PosterOutcome& outcome : prepared->outcomes) {
    outcome.finished.reset();
  }
  images->pictures().forget();
  return prepared;
}

void process_posters(TitleRun& run, const PosterPlan& plan, std::unique_ptr<PreparedTitle> prepared,
                     std::shared_ptr<const artwork::TitleImages> images) {
  // Prepared work already refers to its own images through its requests, so `images` matters only
  // in the other branch.
  if (prepared) {
    commit_prepared_posters(run, plan, *prepared);
  } else {
    process_posters_now(run, plan, images);
  }
}

// Gathers the pictures that the title's season folders, posters and composite will ask for, then
// hands the whole list to one TitleImages. Each want is added under the condition in which the
// picture is used, so nothing is requested for a part that will not be made.
std::shared_ptr<const artwork::TitleImages> fetch_title_images(
    const BatchServices& services, const base::Context& ctx, const PosterPlan& plan,
    const std::shared_ptr<net::TransferSlots>& transfer_slots, std::stop_token stop) {
  const metadata::TitleInfo& info = *plan.info;
  const std::vector<std::string> poster_urls = text_list(info, "poster_urls");
  std::vector<artwork::ImageWant> wants = season_poster_wants(ctx, info, plan.make_icon);
  // A custom poster takes the place of the first TMDB poster, which is then not wanted on this
  // account.
  if (!poster_urls.empty() && !plan.custom_poster) {
    wants.push_back({poster_urls.front(), ctx.waits.poster_timeout, artwork::MAX_POSTER_BODY});
  }
  if (const auto source = composite_source_want(ctx, poster_urls)) {
    wants.push_back(*source);
  }
  // The info poster's pictures, when it has its text to be made with.
  if (!poster_urls.empty() && !make_info_dict(info).empty() &&
      !member_text(info, "overview").empty()) {
    // Stays empty when the record has no credits, so the thumbnails are still wanted without them.
    std::optional<store::Json> credits;
    if (const store::Json* found = store::find_member(info, "credits_data")) {
      credits = *found;
    }
    const std::vector<artwork::ImageWant> composite = artwork::composite_image_wants(
        ctx, services.settings.tmdb_image_base, thumbnail_posters(poster_urls), credits);
    wants.insert(wants.end(), composite.begin(), composite.end());
  }
  return std::make_shared<const artwork::TitleImages>(ctx, wants, transfer_slots, std::move(stop));
}

}  // namespace reelnest::batch
