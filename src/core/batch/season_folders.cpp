/*
 * Makes one folder per season of a series, with a poster and a folder icon in each. season_folders
 * does the work for both routes: create_season_folders writes at once, while
 * prepare_season_folders collects the same output in held files, to be committed later by
 * create_season_folders. The season count, the poster choice and the name room come from shared
 * helpers, so the image wants and folder names given out separately agree with what is built. Icon
 * failures are counted, not thrown.
 */
#include "core/batch/season_folders.h"

#include <exception>
#include <map>
#include <optional>
#include <stdexcept>

#include "core/artwork/poster_download.h"
#include "core/base/utf8_path.h"
#include "core/batch/title_folder_name.h"
#include "core/batch/title_record_lists.h"
#include "core/imaging/folder_icon.h"
#include "core/imaging/folder_shell_settings.h"
#include "core/imaging/image_codec.h"
#include "core/imaging/image_file.h"
#include "core/metadata/title_record.h"
#include "core/net/http_client.h"
#include "core/store/plain_text.h"

namespace reelnest::batch {
namespace {

constexpr int SEASON_POSTER_QUALITY = 90;
constexpr std::string_view SEASON_POSTER_FILE = "foldericon.jpg";
// Under a path limit: a separator and the longest name a season folder holds, ".foldericon.png".
constexpr std::size_t SEASON_CONTENT_ROOM = 1 + imaging::FOLDER_ICON_PNG_FILE.size();

// The room a season folder's name may take inside `title_folder` once its contents are allowed
// for. season_folders and season_folder_names must both use it, or a shortened name would differ
// between them.
base::NameRoom season_name_room(const BatchServices& services,
                                const std::filesystem::path& title_folder) {
  return base::room_inside(title_folder, services.path_limit, SEASON_CONTENT_ROOM);
}

bool is_persian_candidate(std::string_view url) {
  return url.ends_with("language=fa") || url.find("fa") != std::string_view::npos;
}

// A season's poster as saved and, when it could be made, its folder icon.
struct SeasonArt {
  std::string poster_jpeg;
  // Empty when the icon step failed; the poster is still written then, but the season counts as a
  // failed icon.
  std::optional<std::string> icon;
};

// The poster and icon made from `poster_url`; nothing when the poster has no body. A failed
// icon is logged by the icon step and left out.
std::optional<SeasonArt> make_season_art(const BatchServices& services, const base::Context& ctx,
                                         const imaging::PosterAssets& assets,
                                         const std::string& poster_url, const std::string& title_en,
                                         std::string_view mode,
                                         const std::shared_ptr<net::TransferSlots>& transfer_slots,
                                         const artwork::TitleImages* images) {
  net::RequestOptions options = net::request_options(ctx.http, ctx.waits.poster_timeout);
  options.deadline = ctx.waits.image_deadline;
  options.transfer_slots = transfer_slots;
  const net::Response answer = artwork::image_answer(images, poster_url, options);
  // No body means neither poster nor icon for this season, and the caller adds one to its
  // failures.
  if (answer.body.empty()) {
    return std::nullopt;
  }
  // Decoded once for the title (the poster may be its main one or a thumbnail too); the icon is
  // made from these pixels, not from the JPEG just encoded.
  const std::shared_ptr<const imaging::Raster> decoded =
      artwork::title_picture(images, answer.body, imaging::fitted_within(artwork::MAX_POSTER_SIZE));
  // The decoded picture is const and may be shared with other steps, so one with an alpha band, or
  // any band count but 3, is converted into this local. A three-band picture is used in place,
  // without a copy.
  imaging::Raster without_alpha;
  if (decoded->bands != 3) {
    without_alpha = imaging::with_bands(*decoded, 3);
  }
  const imaging::Raster& poster = decoded->bands == 3 ? *decoded : without_alpha;
  SeasonArt art{imaging::encode_jpeg(poster, SEASON_POSTER_QUALITY), std::nullopt};
  art.icon = imaging::folder_icon_from_poster_pixels(ctx, assets, poster, services.folder_mask,
                                                     title_en, mode);
  return art;
}

// Writes the season's poster and icon, or holds them in `held` when given (then `ctx` logs into
// its holding log). Answers whether the folder has its icon.
bool write_season_art(const base::Context& ctx, const std::filesystem::path& season_folder,
                      const SeasonArt& art, artwork::HeldFiles* held) {
  const std::filesystem::path poster_file = season_folder / SEASON_POSTER_FILE;
  // Flushed with the rest of the title folder, before its completion marker.
  if (held != nullptr) {
    held->write(poster_file, art.poster_jpeg);
  } else {
    imaging::write_image_file(poster_file, art.poster_jpeg);
  }
  // The poster is already written or held at this point, so a season without an icon keeps its
  // poster.
  if (!art.icon) {
    return false;
  }
  const std::filesystem::path icon_file = season_folder / imaging::FOLDER_ICON_FILE;
  if (held != nullptr) {
    // Answers true before anything is applied: a failure that shows up only at the commit is added
    // by create_season_folders from the commit's own answer.
    held->write(icon_file, *art.icon);
    held->set_folder_icon(season_folder);
    return true;
  }
  // A failed icon write is logged and answered here, while a failed poster write above throws to
  // the season loop. Either way the season counts once as failed.
  try {
    imaging::write_image_file(icon_file, *art.icon);
  } catch (const std::exception& e) {
    ctx.log.error(std::string("خطا در ساخت آیکون پوشه: ") + e.what());
    return false;
  }
  // The icon file has to be in place before the folder is pointed at it, so this comes last.
  return imaging::set_folder_icon(ctx, season_folder, imaging::FOLDER_ICON_FILE);
}

// Builds all seasons and answers how many lack their icon. The inner try limits an art failure to
// its own season; the outer one ends the whole step, for instance when a folder cannot be created
// or the season count is refused, and the count so far is returned.
int season_folders(const BatchServices& services, const base::Context& ctx,
                   const imaging::PosterAssets& assets, const std::filesystem::path& title_folder,
                   const metadata::TitleInfo& info, std::string_view mode, bool make_icon,
                   const std::shared_ptr<net::TransferSlots>& transfer_slots,
                   const artwork::TitleImages* images, artwork::HeldFiles* held) {
  int failed_icons = 0;
  try {
    const std::optional<long long> count = series_season_count(info);
    if (!count) {
      return 0;
    }
    const std::string title_en = member_text(info, "title_en");
    const std::vector<std::string> poster_urls = text_list(info, "poster_urls");
    const base::NameRoom room = season_name_room(services, title_folder);
    // Seasons that share a poster share its files (made from the same poster, title and mode):
    // each is made once. Only what was made whole is kept, so a failure is met, and logged, again.
    std::map<std::string, SeasonArt, std::less<>> made;
    for (long long season = 1; season <= *count; ++season) {
      const std::filesystem::path season_folder =
          title_folder /
          base::path_from_utf8(season_folder_name(title_en, mode, static_cast<int>(season), room));
      if (held != nullptr) {
        held->make_folder(season_folder);
      } else {
        std::filesystem::create_directories(season_folder);
      }
      // The season folder has been made by now, so a run without icons or posters still gets its
      // empty folders.
      if (!make_icon || poster_urls.empty()) {
        continue;
      }
      try {
        // Dereferenced without a check because choose_season_poster answers nothing only for an
        // empty list, which was ruled out above.
        const std::string poster_url = *choose_season_poster(poster_urls, static_cast<int>(season));
        // Declared outside the branch because `art` may point into it until the files are written.
        std::optional<SeasonArt> fresh;
        const SeasonArt* art = nullptr;
        // With a single poster URL and five seasons, the art is made for season 1 and the other
        // four only write it again.
        if (const auto kept = made.find(poster_url); kept != made.end()) {
          art = &kept->second;
        } else {
          fresh = make_season_art(services, ctx, assets, poster_url, title_en, mode, transfer_slots,
                                  images);
          if (!fresh) {
            ++failed_icons;
            continue;
          }
          // Art with an icon moves into the map, whose elements stay put when others are added, so
          // the pointer holds. Art without one stays in `fresh`, and the next season with that
          // poster tries afresh.
          art = fresh->icon ? &made.emplace(poster_url, std::move(*fresh)).first->second : &*fresh;
        }
        if (!write_season_art(ctx, season_folder, *art, held)) {
          ++failed_icons;
        }
      } catch (const std::exception& error) {
        ++failed_icons;
        ctx.log.error(std::string("خطا در ساخت آیکون پوشه فصل: ") + error.what());
      }
    }
  } catch (const std::exception& error) {
    ctx.log.error(std::string("خطا در ساخت پوشه فصلهای سریال: ") + error.what());
  }
  return failed_icons;
}

}  // namespace

// Maps a season to a poster. With a Persian candidate P first, as in P, A, B, C, season 1 gets P,
// seasons 2 to 4 get A, B and C, and season 5 runs past the end and gets A. Without a candidate,
// as in A, B, C, season 1 gets C, and seasons 2, 3 and 4 get A, B and C.
std::optional<std::string> choose_season_poster(const std::vector<std::string>& poster_urls,
                                                int season) {
  if (poster_urls.empty()) {
    return std::nullopt;
  }
  const bool has_candidate = is_persian_candidate(poster_urls.front());
  if (season == 1 && has_candidate) {
    return poster_urls.front();
  }
  const std::vector<std::string> others(poster_urls.begin() + (has_candidate ? 1 : 0),
                                        poster_urls.end());
  // Season 2 maps to index 0 of the remaining posters and season 1 to -1, which is tested on its
  // own below.
  const long long index = static_cast<long long>(season) - 2;
  // Season 1 comes this far only when the first poster is no Persian candidate.
  if (index == -1 && !others.empty()) {
    return others.back();
  }
  if (index >= 0 && index < static_cast<long long>(others.size())) {
    return others[static_cast<std::size_t>(index)];
  }
  if (!others.empty()) {
    return others.front();
  }
  // Reached when the candidate is the only poster, so the later seasons share it with season 1.
  return poster_urls.front();
}

// The one test of whether a title has seasons. Films, and series with a missing, null or zero
// count, give nothing; a count that is not a whole number or not believable throws. season_folders
// and season_poster_wants catch that, but season_folder_names passes it on to its caller.
std::optional<long long> series_season_count(const metadata::TitleInfo& info) {
  const store::Json* media_type = store::find_member(info, "media_type");
  if (media_type == nullptr || !media_type->is_string() || *media_type != "tv") {
    return std::nullopt;
  }
  const store::Json* seasons = store::find_member(info, "number_of_seasons");
  if (seasons == nullptr || seasons->is_null()) {
    return std::nullopt;
  }
  if (!seasons->is_number_integer()) {
    throw std::runtime_error("number_of_seasons is not a whole number: " + seasons->dump());
  }
  // The check that follows takes the JSON value, not `count`, since an unsigned number too large
  // for long long would wrap in this conversion.
  const long long count = seasons->get<long long>();
  // The lookup refuses such counts; a record from elsewhere must not make millions of folders.
  if (!metadata::is_believable_season_count(*seasons)) {
    throw std::runtime_error("number_of_seasons is past any series: " + seasons->dump());
  }
  // Zero is turned into nothing, so callers need no separate case for a series without seasons.
  return count == 0 ? std::nullopt : std::optional<long long>(count);
}

// Commits the work prepared ahead when there is some, and otherwise builds the folders now. Both
// routes answer the number of failed icons.
int create_season_folders(const BatchServices& services, const imaging::PosterAssets& assets,
                          const std::filesystem::path& title_folder,
                          const metadata::TitleInfo& info, std::string_view mode, bool make_icon,
                          const std::shared_ptr<net::TransferSlots>& transfer_slots,
                          const artwork::TitleImages* images, PreparedSeasons* prepared) {
  if (prepared != nullptr) {
    try {
      // Failures met while preparing and those met while committing are summed. If the commit
      // throws, neither is used: the full run below starts its own count.
      return prepared->failed_icons + prepared->files.commit(services.context);
    } catch (const std::exception&) {
      // Done again now, where a file that cannot be written is met and reported as always.
    }
  }
  // A null `held` makes every write go straight to disk, and the lines go to the run's own log.
  return season_folders(services, services.context, assets, title_folder, info, mode, make_icon,
                        transfer_slots, images, nullptr);
}

// Runs the same step ahead of time, with folders and files going into `prepared->files`. The
// result owns both the files and the log, so it must be kept until create_season_folders has
// committed it.
std::unique_ptr<PreparedSeasons> prepare_season_folders(
    const BatchServices& services, const imaging::PosterAssets& assets,
    const std::filesystem::path& title_folder, const metadata::TitleInfo& info,
    std::string_view mode, bool make_icon,
    const std::shared_ptr<net::TransferSlots>& transfer_slots, const artwork::TitleImages* images) {
  auto prepared = std::make_unique<PreparedSeasons>(services.context.log);
  const base::Context& context = services.context;
  // Only the log differs from the run's context; clock, paths, waits and the rest are the same
  // objects' settings, so the prepared work follows the same rules as a direct run.
  const base::Context held{prepared->log, context.clock,   context.paths, context.http,
                           context.waits, context.notices, context.store};
  prepared->failed_icons = season_folders(services, held, assets, title_folder, info, mode,
                                          make_icon, transfer_slots, images, &prepared->files);
  return prepared;
}

// One want per season, in season order; seasons that share a poster repeat its URL. The choice is
// the one season_folders makes, so each image asked for here is one it will look for.
std::vector<artwork::ImageWant> season_poster_wants(const base::Context& ctx,
                                                    const metadata::TitleInfo& info,
                                                    bool make_icon) {
  std::vector<artwork::ImageWant> wants;
  try {
    const std::optional<long long> count = series_season_count(info);
    const std::vector<std::string> poster_urls = text_list(info, "poster_urls");
    // The same conditions under which season_folders fetches nothing, so no image is requested in
    // vain.
    if (!count || !make_icon || poster_urls.empty()) {
      return wants;
    }
    for (long long season = 1; season <= *count; ++season) {
      wants.push_back({*choose_season_poster(poster_urls, static_cast<int>(season)),
                       ctx.waits.poster_timeout, net::RequestOptions{}.max_body_bytes});
    }
  } catch (const std::exception&) {
    // The season step reports it at the turn.
  }
  return wants;
}

// The names season_folders gives its folders, with season 1 at index 0. They match only while the
// title, mode, path limit and title folder are the same in both calls.
std::vector<std::string> season_folder_names(const BatchServices& services,
                                             const std::filesystem::path& title_folder,
                                             const metadata::TitleInfo& info,
                                             std::string_view mode) {
  const std::optional<long long> count = series_season_count(info);
  if (!count) {
    return {};
  }
  const std::string title_en = member_text(info, "title_en");
  const base::NameRoom room = season_name_room(services, title_folder);
  std::vector<std::string> names;
  for (long long season = 1; season <= *count; ++season) {
    names.push_back(season_folder_name(title_en, mode, static_cast<int>(season), room));
  }
  return names;
}

}  // namespace reelnest::batch
