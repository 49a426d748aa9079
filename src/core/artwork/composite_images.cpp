#include "core/artwork/composite_images.h"

#include <algorithm>
#include <exception>

#include "core/imaging/image_codec.h"
#include "core/net/http_client.h"

namespace reelnest::artwork {
namespace {

constexpr std::size_t MAX_THUMBNAILS = 5;
constexpr std::size_t MAX_PORTRAITS = 4;

net::Request image_request(const base::Context& ctx, std::string url,
                           std::chrono::milliseconds timeout,
                           const std::shared_ptr<net::TransferSlots>& slots) {
  net::Request request{std::move(url), net::request_options(ctx.http, timeout)};
  request.options.deadline = ctx.waits.image_deadline;
  request.options.slots = slots;
  request.options.max_body_bytes = imaging::MAX_ENCODED_BYTES;
  return request;
}

std::string name_of(const store::Json& entry) {
  const auto found = entry.find("name");
  return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

imaging::FetchedImage image_of(const net::Outcome& outcome) {
  try {
    return {outcome.get().body, {}};
  } catch (const std::exception& e) {
    return {{}, e.what()};
  }
}

}  // namespace

imaging::CompositeImages fetch_composite_images(const base::Context& ctx,
                                                std::string_view image_base,
                                                const std::vector<std::string>& extra_posters_urls,
                                                const std::optional<store::Json>& credits_data,
                                                const std::shared_ptr<net::TransferSlots>& slots,
                                                const std::map<std::string, std::string>& fetched) {
  std::vector<net::Request> requests;
  const std::size_t thumbnails = std::min(MAX_THUMBNAILS, extra_posters_urls.size());
  // Where each thumbnail's answer is among the requests; fetched ones have none.
  std::vector<std::optional<std::size_t>> thumbnail_request(thumbnails);
  for (std::size_t i = 0; i < thumbnails; ++i) {
    if (!fetched.contains(extra_posters_urls[i])) {
      thumbnail_request[i] = requests.size();
      requests.push_back(
          image_request(ctx, extra_posters_urls[i], ctx.waits.thumbnail_timeout, slots));
    }
  }
  const std::size_t portraits_from = requests.size();
  std::vector<std::string> names;
  if (credits_data && credits_data->is_object()) {
    const auto found = credits_data->find("cast");
    if (found != credits_data->end() && found->is_array()) {
      for (std::size_t i = 0; i < std::min(MAX_PORTRAITS, found->size()); ++i) {
        const store::Json& entry = (*found)[i];
        const auto profile = entry.find("profile_path");
        if (profile == entry.end() || !profile->is_string() ||
            profile->get<std::string>().empty()) {
          continue;
        }
        names.push_back(name_of(entry));
        requests.push_back(
            image_request(ctx, std::string(image_base) + "/t/p/w185" + profile->get<std::string>(),
                          ctx.waits.portrait_timeout, slots));
      }
    }
  }
  const std::vector<net::Outcome> outcomes =
      requests.empty() ? std::vector<net::Outcome>{} : net::http_get_all(requests);
  imaging::CompositeImages images;
  for (std::size_t i = 0; i < thumbnails; ++i) {
    images.thumbnails.push_back(thumbnail_request[i]
                                    ? image_of(outcomes[*thumbnail_request[i]])
                                    : imaging::FetchedImage{fetched.at(extra_posters_urls[i]), {}});
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    images.cast.push_back({names[i], image_of(outcomes[portraits_from + i])});
  }
  return images;
}

}  // namespace reelnest::artwork
