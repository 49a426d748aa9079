#pragma once

#include <string_view>

#include "core/base/log_file.h"

namespace reelnest::imaging {

// While one lives, the image decoders' warnings on this thread go to `log` (as WARNING lines);
// without one they are dropped. Scopes nest.
class ImageLibraryLog {
 public:
  explicit ImageLibraryLog(base::LogFile& log);
  ImageLibraryLog(const ImageLibraryLog&) = delete;
  ImageLibraryLog& operator=(const ImageLibraryLog&) = delete;
  ~ImageLibraryLog();

 private:
  base::LogFile* previous_;
};

// A decoding library's warning, as "<library>: <message>" on one line, to the log of this
// thread's innermost ImageLibraryLog (if any).
void log_image_library_warning(std::string_view library, std::string_view message);

}  // namespace reelnest::imaging
