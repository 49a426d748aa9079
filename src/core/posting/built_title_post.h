#pragma once

#include <cstddef>
#include <optional>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/metadata/title_lookup.h"
#include "core/platform/path_limit.h"
#include "core/posting/built_title_folder.h"
#include "core/sharing/channel_links.h"
#include "core/telegram/title_post.h"

// The post of a title already built. A title folder holds the title's markers and pictures but
// not its facts, so the post text is made from a lookup (answered by the metadata cache while
// its entry is fresh, else by TMDB), exactly as the build makes it; the photos are the folder's
// own first poster and info poster, as the build named them.
namespace reelnest::posting {

// Throws std::runtime_error with a Persian text when TMDB knows no title under the folder's
// code, and what the lookup throws (net::HttpError, metadata::MissingApiKeyError...).
telegram::TitlePost built_title_post(
    const base::Context& context, const base::Settings& settings,
    const sharing::ChannelLinks& links, const BuiltTitleFolder& title,
    const metadata::LookupLimits& limits = {},
    std::optional<std::size_t> path_limit = platform::path_length_limit());

}  // namespace reelnest::posting
