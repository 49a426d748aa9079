#pragma once

#include <string>
#include <string_view>

#include "core/store/json_text.h"

// The names of the folders a build creates, made from a title record's members.
namespace reelnest::batch {

// "{title_en} - {title_fa} ({release_year}) ⭐{rating} - [{genres}] - {label}", cleaned by
// sanitize_filename: the rating with one decimal, the Persian genre names joined by ", " and
// the Persian label of `dubsub_mode`.
std::string title_folder_name(const store::Json& title_info, std::string_view dubsub_mode);

// "{title_en} {Dub|Sub} S{season}" with the season in at least two digits (S01, S10, S100),
// cleaned by sanitize_filename.
std::string season_folder_name(std::string_view title_en, std::string_view dubsub_mode, int season);

}  // namespace reelnest::batch
