#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "core/imaging/raster.h"

namespace reelnest::imaging {

// Pictures the drawings of one run read from files that stay put for the run (the logo, the
// folder mask): each file is read and decoded on its first use, and each size or channel count
// asked of it made once; later uses, from any thread, get the same picture from memory. A file
// that cannot be read or decoded is not remembered: the next use tries it again.
class PictureCache {
 public:
  // The picture in the file with `bands` channels (0: as decoded), resized to width x height
  // (0 x 0: its own size). Throws what read_image_file and resize_exact throw.
  std::shared_ptr<const Raster> picture(const std::filesystem::path& path, int bands = 0,
                                        int width = 0, int height = 0);

 private:
  using Key = std::tuple<std::filesystem::path, int, int, int>;
  std::shared_ptr<const Raster> made(const Key& key);

  std::mutex mutex_;
  std::map<Key, std::shared_ptr<const Raster>> pictures_;
};

}  // namespace reelnest::imaging
