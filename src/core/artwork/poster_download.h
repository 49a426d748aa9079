#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/artwork/held_files.h"
#include "core/artwork/title_images.h"
#include "core/base/constants.h"
#include "core/base/context.h"
#include "core/base/name_fitting.h"
#include "core/imaging/composite_poster.h"
#include "core/imaging/poster_studio.h"
#include "core/imaging/raster.h"
#include "core/net/http_client.h"
#include "core/net/transfer_slots.h"
#include "core/store/json_text.h"

namespace reelnest::artwork {

// Poster bodies up to this size are fetched; those over the decoder's bound are kept as they came.
inline constexpr std::size_t MAX_POSTER_BODY = 64 * 1024 * 1024;
// A poster is drawn at its own size up to this box (TMDB's largest posters fit it); a larger one
// is decoded shrunk to fit, aspect kept, so that its copies on the way stay small.
inline constexpr base::ImageSize MAX_POSTER_SIZE{2000, 3000};
// The second poster is drawn 650 x 975 on the info poster, and as a thumbnail smaller still.
inline constexpr base::ImageSize SECOND_POSTER_DRAWN{650, 975};

// One title's poster job. Everything after `proxies` may be left empty.
struct PosterRequest {
  std::string poster_url;           // on the TMDB image server, or a placeholder when there is none
  std::filesystem::path full_path;  // the title folder
  std::string filename;             // the poster's file name (cleaned before use)
  std::optional<net::Proxies> proxies;
  std::vector<std::string> extra_posters;  // encoded images; the first is the second poster
  // The title's images fetched beforehand: the first try and the info poster's pictures take
  // their answers from it instead of fetching them again.
  std::shared_ptr<const TitleImages> images;
  // The second poster already decoded (as_rgb_or_rgba), when the caller has it: not decoded again.
  std::shared_ptr<const imaging::Raster> second_poster;
  store::Json info_dict;  // the Persian-labelled facts
  std::string summary;
  std::vector<std::string> extra_posters_urls;  // the composite's thumbnail row
  std::vector<std::string> trailer_urls;
  std::string title;              // names the trailer shortcut
  base::NameRoom trailer_room{};  // how long the shortcut's name may be
  std::optional<store::Json> credits_data;
  // The run's cap on image transfers at once, for every image the job fetches.
  std::shared_ptr<net::TransferSlots> transfer_slots;
};

// How one poster job went, for the run's report.
struct PosterOutcome {
  bool saved = false;              // the poster is written under its name
  std::string failure;             // why it is not, for the operation log (empty when saved)
  bool custom_unreadable = false;  // the chosen custom poster could not be read
  std::optional<bool> composite;   // made or failed; nothing when it was not to be made
  // The made composite's further pictures it was drawn without (TMDB named them, they did not
  // come or did not decode); none for pictures TMDB does not have.
  imaging::MissingPictures missing_pictures;
  // The finished poster's pixels as they were encoded into its file (none when the file holds
  // the bytes as they came): the folder icon is made from them, without decoding the file.
  std::shared_ptr<const imaging::Raster> finished;
  explicit operator bool() const { return saved; }
};

// Saves the branded, framed poster (the user's custom poster when one is chosen and exists,
// otherwise the downloaded one, tried three times) into the title folder, with the trailer
// shortcut and, when its material is there, the composite info poster. A body that is not a
// complete image within the decoding bounds is a failed try; a decoded poster that cannot be
// finished is saved as it came. Never throws; every failure is logged.
PosterOutcome download_poster(const base::Context& ctx, imaging::PosterStudio& studio,
                              const std::optional<std::filesystem::path>& custom_poster_path,
                              const PosterRequest& request);

// The same job ahead of its title's turn: its files are held in `files` instead of written (its
// log lines go to `ctx`'s log, a holding one), to be written at the turn by HeldFiles::commit.
PosterOutcome prepare_poster(const base::Context& ctx, imaging::PosterStudio& studio,
                             const std::optional<std::filesystem::path>& custom_poster_path,
                             const PosterRequest& request, HeldFiles& files);

// "composite_" + the poster's name, cleaned, ending in ".jpg".
std::string composite_file_name(std::string_view filename);

}  // namespace reelnest::artwork
