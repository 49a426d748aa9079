#pragma once

#include <optional>
#include <string>
#include <string_view>

// A title's identity is its IMDb code: "tt" followed by one or more digits, compared as text.
namespace reelnest::batch {

// The first "tt" directly followed by digits anywhere in `url`, with all those digits
// (".../title/tt0111161/?ref_=tt_ov" gives tt0111161; "xtt12" gives tt12). Case-sensitive;
// nothing when the text holds no code.
std::optional<std::string> extract_imdb_id_from_url(std::string_view url);

}  // namespace reelnest::batch
