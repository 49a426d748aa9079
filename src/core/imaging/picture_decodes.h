#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/imaging/decode_plan.h"
#include "core/imaging/raster.h"

namespace reelnest::imaging {

// The pictures one title decodes, each encoded body decoded once: a title's poster is also a
// season's, the info poster's second poster, a thumbnail. A later ask for the same bytes takes
// the earlier picture when it was decoded with the same options, or when it came whole and the
// new options keep it whole too (a picture that is neither reduced nor shrunk is the same under
// any options). Safe on any thread.
class PictureDecodes {
 public:
  // as_rgb_or_rgba(decode_image(bytes, options)), decoded only when no earlier picture serves.
  // Throws what decode_image throws; a failed decode is not remembered.
  std::shared_ptr<const Raster> picture(std::string_view bytes, const DecodeOptions& options);

  // How many times bytes were decoded, for the tests and benchmarks that show the sharing.
  int decodes() const;
  // Lets the pictures go (the count stays): the title's drawing is done.
  void forget();

 private:
  struct Decoded {
    DecodeOptions options;
    DeclaredPicture declared;
    bool whole = false;
    std::shared_ptr<const Raster> picture;
  };

  mutable std::mutex mutex_;
  std::map<std::string, std::vector<Decoded>, std::less<>> pictures_;
  int decodes_ = 0;
};

}  // namespace reelnest::imaging
