/*
 * Fetches a title's images in one batch and lets later requests and decodes draw on the result.
 * The constructor merges the wants by URL, trims the batch to the byte budget, claims that room
 * and fetches. Afterwards image_answer looks a URL up and falls back to a request of its own,
 * while title_picture decodes through the cache kept beside the outcomes.
 */
#include "core/artwork/title_images.h"

#include <algorithm>

#include "core/imaging/image_codec.h"

namespace reelnest::artwork {
namespace {

// How many of the requests, from the first, the round takes: as many as the slots' body budget
// holds, at least one. The others are not fetched in the round.
std::size_t within_budget(const std::vector<net::Request>& requests,
                          const std::shared_ptr<net::TransferSlots>& transfer_slots) {
  if (!transfer_slots) {
    return requests.size();
  }
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    bytes += requests[i].options.max_body_bytes;
    // The sum counts body bounds, not real sizes. With a budget of 100 and bounds of 60, 30 and 20
    // it runs 60, 90, 110, so two requests are kept.
    if (i > 0 && bytes > transfer_slots->body_budget()) {
      return i;
    }
  }
  return requests.size();
}

}  // namespace

TitleImages::TitleImages(const base::Context& ctx, const std::vector<ImageWant>& wants,
                         const std::shared_ptr<net::TransferSlots>& transfer_slots,
                         std::stop_token stop) {
  std::map<std::string, std::size_t, std::less<>> place;
  std::vector<net::Request> requests;
  for (const ImageWant& want : wants) {
    // A repeated URL leaves the map unchanged, and `found` then gives the index of its first
    // request.
    const auto [found, added] = place.emplace(want.url, requests.size());
    if (added) {
      net::Request request{want.url, net::request_options(ctx.http, want.timeout)};
      request.options.deadline = ctx.waits.image_deadline;
      request.options.max_body_bytes = want.max_body_bytes;
      request.options.stop = stop;
      request.options.transfer_slots = transfer_slots;
      requests.push_back(std::move(request));
      continue;
    }
    // Merging comes before the budget check, so two wants of 10 and 30 bytes for one URL count as
    // 30, not 40.
    net::RequestOptions& options = requests[found->second].options;
    options.connect_timeout = std::max(options.connect_timeout, want.timeout);
    options.read_timeout = std::max(options.read_timeout, want.timeout);
    options.max_body_bytes = std::max(options.max_body_bytes, want.max_body_bytes);
  }
  const std::size_t kept = within_budget(requests, transfer_slots);
  if (kept == 0) {
    return;
  }
  // Cutting only from the end keeps the indexes in `place` right for the requests that stay.
  requests.erase(requests.begin() + static_cast<std::ptrdiff_t>(kept), requests.end());
  std::size_t most_bytes = 0;
  for (const net::Request& request : requests) {
    most_bytes += request.options.max_body_bytes;
  }
  // The round starts once the bodies it may hold fit in the run's budget beside the rounds in
  // flight; it gives the room back once its transfers are done.
  std::vector<net::Outcome> outcomes;
  {
    const net::ClaimedBytes claim(transfer_slots, stop, most_bytes);
    outcomes = net::http_get_all(requests);
  }
  for (const auto& [url, index] : place) {
    // A larger index belongs to a URL cut from the round; without an entry, find returns null for
    // it. Each index occurs once, so moving the outcome out is sound.
    if (index < outcomes.size()) {
      outcomes_.emplace(url, std::move(outcomes[index]));
    }
  }
}

const net::Outcome* TitleImages::find(std::string_view url) const {
  const auto found = outcomes_.find(url);
  return found == outcomes_.end() ? nullptr : &found->second;
}

net::Response image_answer(const TitleImages* images, const std::string& url,
                           const net::RequestOptions& options) {
  const net::Outcome* fetched = images != nullptr ? images->find(url) : nullptr;
  // A URL the round tried is not requested again here, however it went; of `options`, only
  // `fail_on_http_error` then matters.
  if (fetched == nullptr) {
    return net::http_get(url, options);
  }
  const net::Response& answer = fetched->get();
  if (options.fail_on_http_error && answer.status >= 400) {
    throw net::status_error(answer);
  }
  return answer;
}

std::shared_ptr<const imaging::Raster> title_picture(const TitleImages* images,
                                                     std::string_view body,
                                                     const imaging::DecodeOptions& options) {
  if (images != nullptr) {
    return images->pictures().picture(body, options);
  }
  // With no round there is no cache to share, so each call decodes the body anew.
  return std::make_shared<const imaging::Raster>(
      imaging::as_rgb_or_rgba(imaging::decode_image(body, options)));
}

}  // namespace reelnest::artwork
