#include "core/batch/title_build.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include "core/base/file_name.h"
#include "core/base/name_fitting.h"
#include "core/base/unicode_space.h"
#include "core/base/utf8_path.h"
#include "core/batch/duplicate_question.h"
#include "core/batch/fact_table.h"
#include "core/batch/failure_report.h"
#include "core/batch/imdb_code.h"
#include "core/batch/imdb_index.h"
#include "core/batch/last_title_record.h"
#include "core/batch/leftover_sweep.h"
#include "core/batch/marker_scan.h"
#include "core/batch/poster_jobs.h"
#include "core/batch/season_folders.h"
#include "core/batch/title_folder_files.h"
#include "core/batch/title_folder_making.h"
#include "core/batch/title_folder_name.h"
#include "core/batch/title_markers.h"
#include "core/batch/title_record_lists.h"
#include "core/batch/unique_folder_path.h"
#include "core/download/idm_handoff.h"
#include "core/download/idm_program.h"
#include "core/download/internal_download.h"
#include "core/imaging/folder_icon.h"
#include "core/imaging/folder_shell_settings.h"
#include "core/imaging/trailer_shortcut.h"
#include "core/store/data_store.h"
#include "core/store/plain_text.h"
#include "core/store/title_history.h"

namespace reelnest::batch {
namespace {

// A code stays taken up for the program run once its title folder exists, or once the user
// chose not to build it again; a link that failed before that is tried again by the next run.
class CodeClaim {
 public:
  // Does not insert the code: the caller must have added it to `codes` itself, or the destructor
  // could remove an entry that belongs to someone else.
  CodeClaim(std::set<std::string>& codes, std::string code)
      : codes_(codes), code_(std::move(code)) {}
  // A copy would have its own kept_ flag and could erase a code that the other one keeps.
  CodeClaim(const CodeClaim&) = delete;
  CodeClaim& operator=(const CodeClaim&) = delete;
  // Runs on every way out of the build, exceptions included. A failed lookup or a stop before the
  // folder exists therefore frees the code for a later run.
  ~CodeClaim() {
    if (!kept_) {
      codes_.erase(code_);
    }
  }
  void keep() { kept_ = true; }

 private:
  std::set<std::string>& codes_;
  std::string code_;
  bool kept_ = false;
};

// Under a path limit, the room a title folder's name leaves for what goes inside: a separator,
// a season folder of a shortened title ("{20 characters}… Sub S100") and the longest file name
// a season folder holds (".foldericon.png"), which also covers the composite of a shortened
// title ("composite_{20 characters}…_1.jpg").
constexpr std::size_t TITLE_CONTENT_ROOM = 1 + 30 + 1 + imaging::FOLDER_ICON_PNG_FILE.size();

// The title folder's name, with room left for " (n)" and, under a path limit, for the folder's
// contents. Throws LinkFailure when the destination's path leaves no room for it.
std::string fitted_title_folder_name(const BatchServices& services,
                                     const std::filesystem::path& target,
                                     const metadata::TitleInfo& info, const std::string& mode) {
  // Without a limit the full name is used, and the error below cannot occur.
  if (!services.path_limit) {
    return title_folder_name(info, mode);
  }
  // The contents need 1 + 30 + 1 + 14 = 46 characters. The room for " (n)" comes off as well,
  // because get_unique_folder_path may add that suffix after the name has been fitted.
  const base::NameRoom room =
      base::room_inside(target, services.path_limit, TITLE_CONTENT_ROOM).less(UNIQUE_SUFFIX_ROOM);
  if (auto name = fit_title_folder_name(info, mode, room)) {
    return std::move(*name);
  }
  const std::string limit = std::to_string(*services.path_limit);
  const std::string folder = base::utf8_of(target);
  throw LinkFailure(
      "مسیر پوشه مقصد برای پوشه این فیلم جا ندارد: " +
      ("ویندوز مسیرهای بلندتر از " + limit + " نویسه را نمی‌سازد. ") +
      ("پوشه‌ای با مسیر کوتاه‌تر انتخاب کنید: " + folder));
}

// Asks before a code that an earlier run built, unless an answer for all was given earlier in
// the run; answers whether to build it again.
bool confirm_cross_run_duplicate(TitleRun& run, const std::string& imdb_code,
                                 const std::vector<ImdbIndexEntry>& items) {
  const std::string lines = duplicate_folder_lines(items);
  base::UserInterface& ui = run.services.ui;
  ui.log_message("⛔ فیلم تکراری (IMDb): " + imdb_code + " -> " + lines);
  if (run.duplicate_answer_for_all) {
    ui.log_message(std::string(*run.duplicate_answer_for_all ? "پاسخ «بله برای همه»: "
                                                             : "پاسخ «نه برای همه»: ") +
                   imdb_code);
    return *run.duplicate_answer_for_all;
  }
  switch (
      ui.ask_yes_no_for_all(DUPLICATE_QUESTION_TITLE, duplicate_question_text(imdb_code, lines))) {
    case base::ForAllAnswer::yes_for_all:
      run.duplicate_answer_for_all = true;
      return true;
    case base::ForAllAnswer::no_for_all:
      run.duplicate_answer_for_all = false;
      return false;
    case base::ForAllAnswer::yes:
      return true;
    case base::ForAllAnswer::no:
      return false;
  }
  return false;
}

std::optional<std::string> release_year_of(const metadata::TitleInfo& info) {
  // A missing and a null year are the same here: the history gets none.
  const store::Json* year = store::find_member(info, "release_year");
  if (year == nullptr || year->is_null()) {
    return std::nullopt;
  }
  return store::text_of(*year);
}

// Answers whether the history holds the title (its failure is logged by the history).
bool record_in_history(const BatchServices& services, const metadata::TitleInfo& info,
                       const std::string& imdb_code) {
  return services.context.store->history().add(member_text(info, "title_fa"),
                                               member_text(info, "title_en"), imdb_code,
                                               release_year_of(info));
}

// A folder of this build's mode that a cut run left unfinished: it has the markers but no
// completion marker, and is not in the index (older versions listed a folder there as soon as
// they made it, so such a folder is theirs and complete).
std::optional<std::filesystem::path> unfinished_folder(const std::vector<FoundTitleFolder>& found,
                                                       const std::vector<ImdbIndexEntry>& items,
                                                       std::string_view mode) {
  for (const FoundTitleFolder& folder : found) {
    if (!folder.completion && folder.mode == mode &&
        !lists_path(items, base::utf8_of(folder.path))) {
      return folder.path;
    }
  }
  return std::nullopt;
}

// A complete folder of this build's mode whose build had failed steps, which a build of the
// title again retries in place.
std::optional<std::filesystem::path> folder_with_failed_steps(
    const std::vector<FoundTitleFolder>& found, std::string_view mode) {
  for (const FoundTitleFolder& folder : found) {
    if (folder.completion && !folder.completion->empty() && folder.mode == mode) {
      return folder.path;
    }
  }
  return std::nullopt;
}

// The marker scan repairs an index that lost track of a complete folder; an unfinished one is
// no built title.
void index_found_folders(TitleRun& run, const std::string& imdb_code,
                         std::vector<ImdbIndexEntry>& items,
                         const std::vector<FoundTitleFolder>& found) {
  for (const FoundTitleFolder& folder : found) {
    if (folder.completion) {
      run.duplicate_index.add_found_folder(imdb_code, items, folder.path);
    }
  }
}

// The title's files are on the disk before its completion marker (write_completion_marker
// flushes them), and the marker before its index entry: a cut at any moment leaves a folder that
// the next run finishes.
void record_completion(TitleRun& run, const std::filesystem::path& folder,
                       const std::string& imdb_code, const std::string& mode) {
  try {
    write_completion_marker(folder, run.failed_steps);
  } catch (const std::exception& error) {
    const std::string line = std::string("ثبت پایان ساخت پوشه ناموفق: ") + error.what();
    run.services.context.log.error(line);
    run.services.ui.log_message(line);
    note_failed_step(run, "completion");
    return;
  }
  if (!run.duplicate_index.add_built_folder(imdb_code, folder, mode)) {
    note_failed_step(run, "index");
  }
}

// The user's direct link goes into the title folder, by IDM when it is installed, under a name
// none of the folder's own files has. Answers whether the file was downloaded or handed to IDM.
bool hand_off_direct_download(const BatchServices& services, std::string_view link,
                              const std::filesystem::path& folder, const metadata::TitleInfo& info,
                              std::string_view mode) {
  services.ui.log_message("افزودن دانلود دلخواه به پوشه فیلم...");
  const std::string destination = base::utf8_of(folder);
  const std::vector<std::string> taken = title_folder_file_names(services, folder, info, mode);
  try {
    if (download::find_installed_idm()) {
      return download::download_with_idm(services.context, services.ui, link, destination, taken);
    }
    return download::download_file_internal(services.context, services.ui, link, destination,
                                            taken);
  } catch (const std::exception& error) {
    services.context.log.warning(std::string("خطا در ارسال به IDM؛ دانلود داخلی تلاش میشود: ") +
                                 error.what());
    return download::download_file_internal(services.context, services.ui, link, destination,
                                            taken);
  }
}

void write_trailer_shortcut(TitleRun& run, const metadata::TitleInfo& info,
                            const std::filesystem::path& folder) {
  const std::vector<std::string> trailers = text_list(info, "trailer_urls");
  if (!run.request.trailer || trailers.empty()) {
    return;
  }
  try {
    imaging::save_trailer_urls(run.services.context, trailers, folder,
                               member_text(info, "title_fa"),
                               base::room_inside(folder, run.services.path_limit));
    run.services.ui.log_message("فایل تیزر با موفقیت ساخته شد.");
  } catch (const std::exception& error) {
    const std::string line = std::string("خطا در ساخت فایل تیزر: ") + error.what();
    run.services.context.log.error(line);
    run.services.ui.log_message(line);
    note_failed_step(run, "trailer");
  }
}

}  // namespace

void note_failed_step(TitleRun& run, std::string_view step) {
  // Each step is listed once, in the order of first failure, however often it fails.
  if (std::find(run.failed_steps.begin(), run.failed_steps.end(), step) == run.failed_steps.end()) {
    run.failed_steps.emplace_back(step);
  }
}

std::filesystem::path title_folder_for(const BatchServices& services,
                                       const std::filesystem::path& target,
                                       const metadata::TitleInfo& info, const std::string& mode) {
  // The name is fitted first and made unique second; that order is why the fitting sets room aside
  // for the suffix. The folder itself is created by the caller.
  return get_unique_folder_path(target, fitted_title_folder_name(services, target, info, mode));
}

std::string failed_steps_line(const TitleRun& run) {
  std::string line = run.title_en + ":";
  for (std::size_t i = 0; i < run.failed_steps.size(); ++i) {
    // For a title "Abc" with the steps download and icon this gives "Abc: download, icon"; with no
    // failed steps it is just "Abc:".
    line += (i == 0 ? " " : ", ") + run.failed_steps[i];
  }
  return line;
}

void stop_point(const BatchServices& services) {
  if (services.ui.stop_token().stop_requested()) {
    // An exception rather than a return value, so the stop unwinds through the build and the claim
    // on the code is released if it was not kept.
    throw RunStopped{};
  }
}

bool custom_poster_chosen(const BatchState& state) {
  std::error_code error;
  // With an error_code, exists answers false for a path that cannot be examined instead of
  // throwing.
  return state.custom_poster_path && std::filesystem::exists(*state.custom_poster_path, error);
}

LinkOutcome build_title(TitleRun& run, const std::string& url, std::string& where) {
  const BatchServices& services = run.services;
  base::UserInterface& ui = services.ui;
  const std::string mode = run.request.dubsub_mode;

  where = "save_movies > extract_imdb_id_from_url";
  ui.log_message("در حال پردازش لینک: " + url);
  const std::optional<std::string> code = extract_imdb_id_from_url(url);
  if (!code) {
    throw LinkFailure("کد IMDb از لینک " + url + " استخراج نشد.");
  }
  const std::string& imdb_code = *code;
  if (!run.taken_codes.insert(imdb_code).second ||
      !services.state.processed_imdb_ids.insert(imdb_code).second) {
    ui.log_message("⛔ مورد تکراری رد شد (همان اجرا): " + imdb_code);
    return LinkOutcome::skipped;
  }
  CodeClaim claim(services.state.processed_imdb_ids, imdb_code);
  ui.log_message("در حال دریافت اطلاعات: " + url);

  where = "save_movies > duplicate index";
  std::vector<ImdbIndexEntry> items = run.duplicate_index.items(imdb_code);
  where = "save_movies > find_existing_folder_by_imdb";
  const std::vector<FoundTitleFolder> found_folders =
      find_title_folders(services.context, run.target_dir, imdb_code);
  // An unfinished folder of this title is finished in place, with no question: it was never
  // built.
  std::optional<std::filesystem::path> resumed = unfinished_folder(found_folders, items, mode);
  if (!resumed) {
    // A complete folder that the index does not list (a cut between its completion marker and
    // its entry) is a title built before, as its entry would have said.
    index_found_folders(run, imdb_code, items, found_folders);
    if (!items.empty() && !confirm_cross_run_duplicate(run, imdb_code, items)) {
      claim.keep();
      return LinkOutcome::skipped;
    }
    resumed = folder_with_failed_steps(found_folders, mode);
  }

  stop_point(services);
  where = "save_movies > get_movie_or_tv_info";
  ui.log_message("در حال اتصال به TMDB و دریافت اطلاعات فیلم...");
  const metadata::LookupResult found = run.lookups.look_up(imdb_code);
  if (!found) {
    throw LinkFailure("فیلم یا سریالی با این کد برای لینک " + url + " پیدا نشد.");
  }
  const metadata::TitleInfo& info = *found;
  const std::string title_en = member_text(info, "title_en");
  run.title_en = title_en;
  // Built all the same, with the English summary or without the Persian posters.
  if (found.failed_parts().translation) {
    note_failed_step(run, "translation");
  }
  if (found.failed_parts().persian_posters) {
    note_failed_step(run, "persian posters");
  }
  ui.log_message("اطلاعات فیلم دریافت شد: " + title_en + " / " + member_text(info, "title_fa"));

  stop_point(services);
  where = "save_movies > create the title folder";
  std::filesystem::path folder;
  if (resumed) {
    folder = *resumed;
    ui.log_message("ادامه ساخت پوشه نیمه‌کاره: " +
                   base::utf8_of(folder.filename()));
    sweep_title_folder(services.context, folder);
  } else {
    ui.log_message("در حال ساخت پوشه: " + title_en);
    folder =
        make_title_folder(title_folder_for(services, run.target_dir, info, mode), imdb_code, mode);
  }
  claim.keep();
  // Only a title whose folder exists goes into the history.
  if (!record_in_history(services, info, imdb_code)) {
    note_failed_step(run, "history");
  }
  services.state.last_movie_folder = folder;

  stop_point(services);
  where = "save_movies > direct download";
  const std::string_view direct_link = base::strip_pasted_link(run.request.direct_link);
  if (!direct_link.empty() &&
      !hand_off_direct_download(services, direct_link, folder, info, mode)) {
    note_failed_step(run, "download");
  }

  stop_point(services);
  where = "save_movies > season folders";
  const PosterPlan plan = poster_plan(services, run.request, found, folder, run.seed);
  std::unique_ptr<PreparedTitle> prepared = run.take_prepared ? run.take_prepared(plan) : nullptr;
  const std::shared_ptr<const artwork::TitleImages> images =
      prepared
          ? nullptr
          : fetch_title_images(services, services.context, plan, run.image_slots, ui.stop_token());
  if (create_season_folders(services, run.assets, folder, info, mode, run.request.make_icon,
                            run.image_slots, images.get(),
                            prepared ? prepared->seasons.get() : nullptr) > 0) {
    note_failed_step(run, "icon");
  }

  where = "save_movies > make_info_dict";
  services.state.last_movie_info = make_last_movie_info(info, make_info_dict(info), mode);

  stop_point(services);
  where = "save_movies > poster jobs";
  process_posters(run, plan, std::move(prepared), images);

  stop_point(services);
  where = "save_movies > trailer shortcut";
  write_trailer_shortcut(run, info, folder);

  where = "save_movies > completion";
  record_completion(run, folder, imdb_code, mode);
  return LinkOutcome::built;
}

}  // namespace reelnest::batch
