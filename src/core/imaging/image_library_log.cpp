#include "core/imaging/image_library_log.h"

#include <algorithm>
#include <string>

namespace reelnest::imaging {
namespace {

// The log of the image work on this thread: the decoding libraries report warnings through C
// callbacks shared by every thread, which find their log here.
thread_local base::LogFile* image_library_log = nullptr;

}  // namespace

ImageLibraryLog::ImageLibraryLog(base::LogFile& log) : previous_(image_library_log) {
  image_library_log = &log;
}

ImageLibraryLog::~ImageLibraryLog() {
  image_library_log = previous_;
}

void log_image_library_warning(std::string_view library, std::string_view message) {
  if (image_library_log == nullptr) {
    return;
  }
  std::string text = std::string(library) + ": " + std::string(message);
  std::replace(text.begin(), text.end(), '\n', ' ');
  image_library_log->warning(text);
}

}  // namespace reelnest::imaging
