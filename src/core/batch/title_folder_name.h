#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/name_fitting.h"
#include "core/store/json_text.h"

// The names of the folders a build creates, made from a title record's members.
namespace reelnest::batch {

// Room kept in a title folder's name for the " (n)" a unique folder path may add.
inline constexpr std::size_t UNIQUE_SUFFIX_ROOM = 8;

// "{title_en} - {title_fa} ({release_year}) ⭐{rating} - [{genres}] - {label}", cleaned by
// sanitize_filename: the rating with one decimal, the Persian genre names joined by ", " and
// the Persian label of `dubsub_mode`. A name that does not fit `room` has its two titles
// shortened (see fit_name); nothing when even the rest of the name does not fit.
std::optional<std::string> fit_title_folder_name(const store::Json& title_info,
                                                 std::string_view dubsub_mode, base::NameRoom room);

// The title folder's name within one name's room less UNIQUE_SUFFIX_ROOM, cut at that room
// when even its facts without titles do not fit.
std::string title_folder_name(const store::Json& title_info, std::string_view dubsub_mode);

// "{title_en} {Dub|Sub} S{season}" with the season in at least two digits (S01, S10, S100),
// cleaned by sanitize_filename, the title shortened when the name does not fit `room`.
std::string season_folder_name(std::string_view title_en, std::string_view dubsub_mode, int season,
                               base::NameRoom room = {});

}  // namespace reelnest::batch
