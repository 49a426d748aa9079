#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/context.h"
#include "core/imaging/picture_decodes.h"
#include "core/net/http_client.h"
#include "core/net/transfer_slots.h"

namespace reelnest::artwork {

// One image a title's work will fetch, with the time-out and body bound its own request has.
struct ImageWant {
  std::string url;
  std::chrono::milliseconds timeout;
  std::size_t max_body_bytes;
};

// The images of one title fetched in one round, side by side, each URL once (with the longest
// time-out and the largest bound of the requests that want it). With transfer slots, the round
// takes the wants, in order, whose body bounds fit in the slots' body budget (at least the
// first; the others are left out, and their users fetch them on their own), and claims those
// bounds from the budget before it starts. Status errors are answers here: each user judges the
// status as its own request would.
class TitleImages {
 public:
  TitleImages() = default;
  TitleImages(const base::Context& ctx, const std::vector<ImageWant>& wants,
              const std::shared_ptr<net::TransferSlots>& transfer_slots, std::stop_token stop);

  // The round's outcome for `url`; null when the round did not fetch it.
  const net::Outcome* find(std::string_view url) const;

  // The pictures the title decodes from its images, each body once, whoever asks (the seasons,
  // the poster, the info poster): a cache beside the answers, guarded where it lives.
  imaging::PictureDecodes& pictures() const { return pictures_; }

 private:
  std::map<std::string, net::Outcome, std::less<>> outcomes_;
  mutable imaging::PictureDecodes pictures_;
};

// The picture in `body` as as_rgb_or_rgba(decode_image(body, options)) gives it, through the
// pictures of `images` when there is a round, so that the title decodes it once; else decoded
// now. Throws what decode_image throws.
std::shared_ptr<const imaging::Raster> title_picture(const TitleImages* images,
                                                     std::string_view body,
                                                     const imaging::DecodeOptions& options);

// The answer `images` holds for `url` as a request asking for it would have had it: with
// `fail_on_http_error`, a status of 400 or above is thrown as that request's HttpError. Null
// `images`, or an image not in the round: fetched now with `options`.
net::Response image_answer(const TitleImages* images, const std::string& url,
                           const net::RequestOptions& options);

}  // namespace reelnest::artwork
