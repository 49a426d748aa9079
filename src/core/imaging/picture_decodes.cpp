#include "core/imaging/picture_decodes.h"

#include "core/imaging/image_codec.h"

namespace reelnest::imaging {
namespace {

bool same_request(const DecodeOptions& a, const DecodeOptions& b) {
  return a.at_least.width == b.at_least.width && a.at_least.height == b.at_least.height &&
         a.reduce_any_size == b.reduce_any_size &&
         a.fit_within.has_value() == b.fit_within.has_value() &&
         (!a.fit_within || (a.fit_within->width == b.fit_within->width &&
                            a.fit_within->height == b.fit_within->height));
}

}  // namespace

std::shared_ptr<const Raster> PictureDecodes::picture(std::string_view bytes,
                                                      const DecodeOptions& options) {
  // Decoded under the lock: a title's pictures are asked for one after another, and two asks
  // for one body at once decode it once between them.
  const std::lock_guard lock(mutex_);
  auto found = pictures_.find(bytes);
  if (found != pictures_.end()) {
    const DecodePlan asked(options);
    for (const Decoded& earlier : found->second) {
      // A picture drawn small may be drawn from more pixels than it needs: the decode is paid.
      const bool whole_serves = earlier.whole && (asked.keeps_whole(earlier.declared) ||
                                                  (options.reduce_any_size && !options.fit_within));
      if (same_request(earlier.options, options) || whole_serves) {
        return earlier.picture;
      }
    }
  }
  Decoded made;
  made.options = options;
  made.picture =
      std::make_shared<const Raster>(as_rgb_or_rgba(decode_image(bytes, options, made.declared)));
  ++decodes_;
  made.whole =
      made.picture->width == made.declared.width && made.picture->height == made.declared.height;
  if (found == pictures_.end()) {
    found = pictures_.emplace(std::string(bytes), std::vector<Decoded>{}).first;
  }
  found->second.push_back(made);
  return made.picture;
}

int PictureDecodes::decodes() const {
  const std::lock_guard lock(mutex_);
  return decodes_;
}

void PictureDecodes::forget() {
  const std::lock_guard lock(mutex_);
  pictures_.clear();
}

}  // namespace reelnest::imaging
