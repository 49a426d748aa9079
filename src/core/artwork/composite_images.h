#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/artwork/title_images.h"
#include "core/base/context.h"
#include "core/imaging/composite_poster.h"
#include "core/net/transfer_slots.h"
#include "core/store/json_text.h"

namespace reelnest::artwork {

// Fetches what the info poster draws besides its two posters, side by side: the first five of
// `extra_posters_urls`, and the w185 portraits (from `image_base`) of the first four members of
// the credits' cast that have a profile picture. Each transfer holds one of `transfer_slots` when
// given; an image `fetched` holds is not fetched again.
imaging::CompositeImages fetch_composite_images(
    const base::Context& ctx, std::string_view image_base,
    const std::vector<std::string>& extra_posters_urls,
    const std::optional<store::Json>& credits_data,
    const std::shared_ptr<net::TransferSlots>& transfer_slots = nullptr,
    const TitleImages* fetched = nullptr);

// The names fetch_composite_images gives its portraits, in order: those the info poster writes
// under them when every portrait is drawn.
std::vector<std::string> portrait_names(const std::optional<store::Json>& credits_data);

// Gives the thumbnails whose body is `body` its decoded picture, `decoded`, so that they are not
// decoded again (the second poster is also the first of the row).
void share_decoded_picture(imaging::CompositeImages& images, std::string_view body,
                           const std::shared_ptr<const imaging::Raster>& decoded);

// The images fetch_composite_images fetches, with their requests' time-outs and bounds.
std::vector<ImageWant> composite_image_wants(const base::Context& ctx, std::string_view image_base,
                                             const std::vector<std::string>& extra_posters_urls,
                                             const std::optional<store::Json>& credits_data);

}  // namespace reelnest::artwork
