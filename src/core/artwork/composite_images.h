#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/context.h"
#include "core/imaging/composite_poster.h"
#include "core/store/json_text.h"

namespace reelnest::artwork {

// Fetches what the info poster draws besides its two posters, side by side: the first five of
// `extra_posters_urls`, and the w185 portraits (from `image_base`) of the first four members of
// the credits' cast that have a profile picture.
imaging::CompositeImages fetch_composite_images(const base::Context& ctx,
                                                std::string_view image_base,
                                                const std::vector<std::string>& extra_posters_urls,
                                                const std::optional<store::Json>& credits_data);

}  // namespace reelnest::artwork
