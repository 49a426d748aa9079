#include "core/batch/title_folder_files.h"

#include "core/artwork/poster_download.h"
#include "core/base/name_fitting.h"
#include "core/batch/poster_jobs.h"
#include "core/batch/season_folders.h"
#include "core/batch/title_markers.h"
#include "core/batch/title_posters.h"
#include "core/batch/title_record_lists.h"
#include "core/imaging/folder_shell_settings.h"
#include "core/imaging/trailer_shortcut.h"

namespace reelnest::batch {

std::vector<std::string> title_folder_file_names(const BatchServices& services,
                                                 const std::filesystem::path& folder,
                                                 const metadata::TitleInfo& info,
                                                 std::string_view mode) {
  std::vector<std::string> names = {std::string(IMDB_ID_MARKER),
                                    std::string(MODE_MARKER),
                                    std::string(COMPLETION_MARKER),
                                    std::string(imaging::DESKTOP_INI_FILE),
                                    std::string(imaging::DIRECTORY_ENTRY_FILE),
                                    std::string(imaging::FOLDER_ICON_FILE),
                                    std::string(imaging::FOLDER_ICON_PNG_FILE)};
  const std::string title_en = member_text(info, "title_en");
  for (int number = 1; number <= POSTER_COUNT; ++number) {
    std::string poster =
        poster_file_name(folder, title_en, static_cast<std::size_t>(number), services.path_limit);
    names.push_back(artwork::composite_file_name(poster));
    names.push_back(std::move(poster));
  }
  names.push_back(imaging::trailer_shortcut_name(member_text(info, "title_fa"),
                                                 base::room_inside(folder, services.path_limit)));
  for (std::string& season : season_folder_names(services, folder, info, mode)) {
    names.push_back(std::move(season));
  }
  return names;
}

}  // namespace reelnest::batch
