#pragma once

#include <filesystem>
#include <string_view>

namespace reelnest::imaging {

// Writes a finished image (poster, icon, mask) under `target`, replacing any file there. The
// bytes go to a temporary sibling that is renamed over the target, so a crash never leaves a
// half image under the final name; unlike the program's own data files, an image is not
// flushed to the disk first, since losing it on a power cut only means building it again.
void write_image_file(const std::filesystem::path& target, std::string_view bytes);

}  // namespace reelnest::imaging
