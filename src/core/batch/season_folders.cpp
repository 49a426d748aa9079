#include "core/batch/season_folders.h"

#include <exception>
#include <stdexcept>

#include "core/base/utf8_path.h"
#include "core/batch/title_folder_name.h"
#include "core/batch/title_record_lists.h"
#include "core/imaging/folder_icon.h"
#include "core/imaging/folder_shell_settings.h"
#include "core/imaging/image_codec.h"
#include "core/net/http_client.h"
#include "core/store/atomic_file.h"
#include "core/store/plain_text.h"

namespace reelnest::batch {
namespace {

constexpr int SEASON_POSTER_QUALITY = 90;
constexpr std::string_view SEASON_POSTER_FILE = "foldericon.jpg";
// Under a path limit: a separator and the longest name a season folder holds, "foldericon.ico".
constexpr std::size_t SEASON_CONTENT_ROOM = 1 + 14;

bool is_persian_candidate(std::string_view url) {
  return url.ends_with("language=fa") || url.find("fa") != std::string_view::npos;
}

bool make_season_icon(const BatchServices& services, const imaging::PosterAssets& assets,
                      const std::filesystem::path& season_folder, const std::string& poster_url,
                      const std::string& title_en, std::string_view mode) {
  net::RequestOptions options =
      net::request_options(services.context.http, services.context.waits.poster_timeout);
  options.deadline = services.context.waits.image_deadline;
  const net::Response answer = net::http_get(poster_url, options);
  if (answer.body.empty()) {
    return false;
  }
  const imaging::Raster poster = imaging::with_bands(imaging::decode_image(answer.body), 3);
  const std::filesystem::path poster_file = season_folder / SEASON_POSTER_FILE;
  store::write_file_atomically(poster_file, imaging::encode_jpeg(poster, SEASON_POSTER_QUALITY));
  if (imaging::create_folder_icon_from_poster(services.context, assets, poster_file,
                                              season_folder / imaging::FOLDER_ICON_FILE,
                                              services.folder_mask, title_en, mode)) {
    imaging::set_folder_icon(services.context, season_folder, imaging::FOLDER_ICON_FILE);
    return true;
  }
  return false;
}

}  // namespace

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
  const long long index = static_cast<long long>(season) - 2;
  if (index == -1 && !others.empty()) {
    return others.back();
  }
  if (index >= 0 && index < static_cast<long long>(others.size())) {
    return others[static_cast<std::size_t>(index)];
  }
  if (!others.empty()) {
    return others.front();
  }
  return poster_urls.front();
}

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
  const long long count = seasons->get<long long>();
  return count == 0 ? std::nullopt : std::optional<long long>(count);
}

int create_season_folders(const BatchServices& services, const imaging::PosterAssets& assets,
                          const std::filesystem::path& title_folder,
                          const metadata::TitleInfo& info, std::string_view mode, bool make_icon) {
  int failed_icons = 0;
  try {
    const std::optional<long long> count = series_season_count(info);
    if (!count) {
      return 0;
    }
    const std::string title_en = member_text(info, "title_en");
    const std::vector<std::string> poster_urls = text_list(info, "poster_urls");
    const base::NameRoom room =
        base::room_inside(title_folder, services.path_limit, SEASON_CONTENT_ROOM);
    for (long long season = 1; season <= *count; ++season) {
      const std::filesystem::path season_folder =
          title_folder /
          base::path_from_utf8(season_folder_name(title_en, mode, static_cast<int>(season), room));
      std::filesystem::create_directories(season_folder);
      if (!make_icon || poster_urls.empty()) {
        continue;
      }
      try {
        if (!make_season_icon(services, assets, season_folder,
                              *choose_season_poster(poster_urls, static_cast<int>(season)),
                              title_en, mode)) {
          ++failed_icons;
        }
      } catch (const std::exception& error) {
        ++failed_icons;
        services.context.log.error(std::string("خطا در ساخت آیکون پوشه فصل: ") + error.what());
      }
    }
  } catch (const std::exception& error) {
    services.context.log.error(std::string("خطا در ساخت پوشه فصلهای سریال: ") + error.what());
  }
  return failed_icons;
}

}  // namespace reelnest::batch
