#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/artwork/held_files.h"
#include "core/artwork/title_images.h"
#include "core/base/log_file.h"
#include "core/batch/batch_run.h"
#include "core/imaging/poster_assets.h"
#include "core/metadata/title_info.h"
#include "core/net/transfer_slots.h"

namespace reelnest::batch {

// The poster a season's folder icon is made from. The first poster is the Persian candidate
// when it ends with "language=fa" or holds "fa"; season 1 takes it. The other seasons walk the
// remaining posters from the first (season 1 without a candidate takes the last), and seasons
// beyond them take the first remaining one, else the first poster. Nothing without posters.
std::optional<std::string> choose_season_poster(const std::vector<std::string>& poster_urls,
                                                int season);

// The season count of a series record; nothing for a film or a series without one.
std::optional<long long> series_season_count(const metadata::TitleInfo& info);

// The names of the season folders create_season_folders makes inside `title_folder`, in order.
std::vector<std::string> season_folder_names(const BatchServices& services,
                                             const std::filesystem::path& title_folder,
                                             const metadata::TitleInfo& info,
                                             std::string_view mode);

// A series' season folders and their icons made ahead of the title's turn, in memory.
struct PreparedSeasons {
  explicit PreparedSeasons(const base::LogFile& like)
      : log(base::LogFile::HoldRecords{}, like), files(log) {}
  base::LogFile log;
  artwork::HeldFiles files;
  int failed_icons = 0;
};

// Creates the folders S01, S02... of a series inside its title folder and, with `make_icon`,
// gives each its own folder icon from a poster (each download holds one of `transfer_slots`). Never
// throws: failures are logged and the next season follows. Answers how many season icons could
// not be made. `prepared`, made for the same title folder, is written instead of doing the work
// again.
int create_season_folders(const BatchServices& services, const imaging::PosterAssets& assets,
                          const std::filesystem::path& title_folder,
                          const metadata::TitleInfo& info, std::string_view mode, bool make_icon,
                          const std::shared_ptr<net::TransferSlots>& transfer_slots = nullptr,
                          const artwork::TitleImages* images = nullptr,
                          PreparedSeasons* prepared = nullptr);

// The same work ahead of the title's turn: nothing is written, shown or asked.
std::unique_ptr<PreparedSeasons> prepare_season_folders(
    const BatchServices& services, const imaging::PosterAssets& assets,
    const std::filesystem::path& title_folder, const metadata::TitleInfo& info,
    std::string_view mode, bool make_icon,
    const std::shared_ptr<net::TransferSlots>& transfer_slots, const artwork::TitleImages* images);

// The season posters create_season_folders fetches, for a round that fetches them beforehand.
std::vector<artwork::ImageWant> season_poster_wants(const base::Context& ctx,
                                                    const metadata::TitleInfo& info,
                                                    bool make_icon);

}  // namespace reelnest::batch
