/*
 * Keeps decoded pictures in a map keyed by path, channel count and size, with one mutex held for
 * the whole of each lookup and any decoding it starts.
 */
#include "core/imaging/picture_cache.h"

#include "core/imaging/image_codec.h"
#include "core/imaging/resampling.h"

namespace reelnest::imaging {

std::shared_ptr<const Raster> PictureCache::picture(const std::filesystem::path& path, int bands,
                                                    int width, int height) {
  // Made under the lock, so that threads asking at once decode the file once between them.
  const std::lock_guard lock(mutex_);
  return made({path, bands, width, height});
}

std::shared_ptr<const Raster> PictureCache::made(const Key& key) {
  if (const auto found = pictures_.find(key); found != pictures_.end()) {
    return found->second;
  }
  const auto& [path, bands, width, height] = key;
  std::shared_ptr<const Raster> result;
  if (bands == 0 && width == 0 && height == 0) {
    result = std::make_shared<const Raster>(read_image_file(path));
  } else {
    // Variants start from the file's as-decoded entry, so they share one decoding. The recursion
    // stops there, and made() takes no lock because picture() already holds the non-recursive
    // mutex.
    const std::shared_ptr<const Raster> decoded = made({path, 0, 0, 0});
    Raster converted = bands == 0 ? *decoded : with_bands(*decoded, bands);
    if (width != 0 || height != 0) {
      converted = resize_exact(converted, width, height);
    }
    result = std::make_shared<const Raster>(std::move(converted));
  }
  // An exception above skips this, so failures leave no entry.
  pictures_.emplace(key, result);
  return result;
}

}  // namespace reelnest::imaging
