/*
 * Turns poster addresses and a credits object into the fetched pictures of the info poster.
 * wants_of builds the requests for both composite_image_wants, which hands them out so that a
 * caller can fetch ahead, and fetch_composite_images, which takes what the caller already has and
 * fetches the rest. The two are matched by URL, so both need the same inputs for the early fetch
 * to be of use. A failed download becomes an error text in its own slot, which keeps the portraits
 * in step with their names.
 */
#include "core/artwork/composite_images.h"

#include <algorithm>
#include <exception>

#include "core/imaging/image_codec.h"
#include "core/net/http_client.h"

namespace reelnest::artwork {
namespace {

constexpr std::size_t MAX_THUMBNAILS = 5;
constexpr std::size_t MAX_PORTRAITS = 4;
// TMDB's w500 posters and w185 portraits are well under a megabyte; this bound keeps a round's
// claim on the run's body budget small enough for rounds of several titles at once.
constexpr std::size_t MAX_PICTURE_BODY = 16 * 1024 * 1024;

std::string name_of(const store::Json& entry) {
  const auto found = entry.find("name");
  return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// An exception from get() is turned into an error text with an empty body, so one lost picture
// does not end the whole fetch.
imaging::FetchedImage image_of(const net::Outcome& outcome) {
  try {
    return {outcome.get().body, {}, nullptr};
  } catch (const std::exception& e) {
    return {{}, e.what(), nullptr};
  }
}

struct CastPortrait {
  std::string name;
  std::string profile_path;
};

// Those of the first MAX_PORTRAITS members of the credits' cast that have a profile picture.
std::vector<CastPortrait> cast_portraits(const std::optional<store::Json>& credits_data) {
  std::vector<CastPortrait> portraits;
  if (!credits_data || !credits_data->is_object()) {
    return portraits;
  }
  const auto found = credits_data->find("cast");
  if (found == credits_data->end() || !found->is_array()) {
    return portraits;
  }
  // The limit counts the cast entries looked at, not the portraits found: of six members where the
  // second and third have no picture, the first and fourth are taken and the fifth is not tried.
  for (std::size_t i = 0; i < std::min(MAX_PORTRAITS, found->size()); ++i) {
    const store::Json& entry = (*found)[i];
    const auto profile = entry.find("profile_path");
    if (profile != entry.end() && profile->is_string() && !profile->get<std::string>().empty()) {
      portraits.push_back({name_of(entry), profile->get<std::string>()});
    }
  }
  return portraits;
}

// The info poster's further pictures: the thumbnails, then the portraits with their names.
struct CompositeWants {
  std::vector<ImageWant> thumbnails;
  std::vector<ImageWant> portraits;
  // Runs parallel to portraits: names[i] belongs to portraits[i], and a member without a name
  // holds an empty string so that the indexes do not shift.
  std::vector<std::string> names;
};

CompositeWants wants_of(const base::Context& ctx, std::string_view image_base,
                        const std::vector<std::string>& extra_posters_urls,
                        const std::optional<store::Json>& credits_data) {
  CompositeWants wants;
  for (std::size_t i = 0; i < std::min(MAX_THUMBNAILS, extra_posters_urls.size()); ++i) {
    wants.thumbnails.push_back(
        {extra_posters_urls[i], ctx.waits.thumbnail_timeout, MAX_PICTURE_BODY});
  }
  for (const CastPortrait& portrait : cast_portraits(credits_data)) {
    wants.names.push_back(portrait.name);
    // The path is appended as it is and must bring its own leading slash: "/a.jpg" ends up as
    // "/t/p/w185/a.jpg" after the base.
    wants.portraits.push_back({std::string(image_base) + "/t/p/w185" + portrait.profile_path,
                               ctx.waits.portrait_timeout, MAX_PICTURE_BODY});
  }
  return wants;
}

}  // namespace

std::vector<ImageWant> composite_image_wants(const base::Context& ctx, std::string_view image_base,
                                             const std::vector<std::string>& extra_posters_urls,
                                             const std::optional<store::Json>& credits_data) {
  CompositeWants wants = wants_of(ctx, image_base, extra_posters_urls, credits_data);
  wants.thumbnails.insert(wants.thumbnails.end(), wants.portraits.begin(), wants.portraits.end());
  return wants.thumbnails;
}

imaging::CompositeImages fetch_composite_images(
    const base::Context& ctx, std::string_view image_base,
    const std::vector<std::string>& extra_posters_urls,
    const std::optional<store::Json>& credits_data,
    const std::shared_ptr<net::TransferSlots>& transfer_slots, const TitleImages* fetched) {
  const CompositeWants wants = wants_of(ctx, image_base, extra_posters_urls, credits_data);
  // What the caller has not fetched already is fetched now, side by side.
  std::vector<ImageWant> missing;
  for (const auto* list : {&wants.thumbnails, &wants.portraits}) {
    for (const ImageWant& want : *list) {
      // Presence alone counts. A failed outcome the caller holds is used as it is and not asked
      // for again here.
      if (fetched == nullptr || fetched->find(want.url) == nullptr) {
        missing.push_back(want);
      }
    }
  }
  const TitleImages now(ctx, missing, transfer_slots, {});
  // Dereferencing now.find relies on the loop above: each want that `fetched` lacks was put into
  // `missing`, from which `now` was built.
  const auto answer = [&](const ImageWant& want) {
    const net::Outcome* outcome = fetched != nullptr ? fetched->find(want.url) : nullptr;
    return image_of(outcome != nullptr ? *outcome : *now.find(want.url));
  };
  imaging::CompositeImages images;
  if (fetched != nullptr) {
    // The result points at what fetched->pictures() refers to, so `fetched` has to stay alive for
    // as long as the result is used.
    images.decodes = &fetched->pictures();
  }
  for (const ImageWant& want : wants.thumbnails) {
    images.thumbnails.push_back(answer(want));
  }
  for (std::size_t i = 0; i < wants.portraits.size(); ++i) {
    images.cast.push_back({wants.names[i], answer(wants.portraits[i])});
  }
  return images;
}

std::vector<std::string> portrait_names(const std::optional<store::Json>& credits_data) {
  std::vector<std::string> names;
  for (CastPortrait& portrait : cast_portraits(credits_data)) {
    names.push_back(std::move(portrait.name));
  }
  return names;
}

void share_decoded_picture(imaging::CompositeImages& images, std::string_view body,
                           const std::shared_ptr<const imaging::Raster>& decoded) {
  for (imaging::FetchedImage& thumbnail : images.thumbnails) {
    // The match is by the body's bytes, not by URL. Failed thumbnails are passed over, as their
    // empty body would equal an empty `body`.
    if (thumbnail.error.empty() && thumbnail.body == body) {
      thumbnail.decoded = decoded;
    }
  }
}

}  // namespace reelnest::artwork
