#include "core/batch/title_folder_making.h"

#include <span>
#include <string>

#include "core/base/utf8_path.h"
#include "core/batch/title_markers.h"
#include "core/batch/unique_folder_path.h"
#include "core/platform/file_replace.h"
#include "core/platform/system_text.h"

namespace reelnest::batch {
namespace {

std::filesystem::path building_folder_in(const std::filesystem::path& parent) {
  unsigned char random[8];
  platform::fill_random_bytes(std::span<unsigned char>(random));
  static constexpr char HEX[] = "0123456789abcdef";
  std::string name(BUILDING_FOLDER_HEAD);
  for (const unsigned char byte : random) {
    name += HEX[byte >> 4];
    name += HEX[byte & 0x0F];
  }
  return parent / name;
}

// Tries for the name again when others take it as often; past that, something keeps taking it.
constexpr int NAME_TRIES = 8;

}  // namespace

std::filesystem::path make_title_folder(const std::filesystem::path& folder,
                                        std::string_view imdb_code, std::string_view mode) {
  const std::filesystem::path parent = folder.parent_path();
  std::filesystem::create_directories(parent);
  const std::filesystem::path building = building_folder_in(parent);
  try {
    std::filesystem::create_directory(building);
    write_title_markers(building, imdb_code, mode);
    std::filesystem::path name = folder;
    for (int attempt = 0; attempt < NAME_TRIES; ++attempt) {
      if (platform::publish_folder(building, name)) {
        return name;
      }
      name = get_unique_folder_path(parent, base::utf8_of(folder.filename()));
    }
    throw std::filesystem::filesystem_error("the title folder's name keeps being taken", folder,
                                            std::make_error_code(std::errc::file_exists));
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove_all(building, ignored);
    throw;
  }
}

}  // namespace reelnest::batch
