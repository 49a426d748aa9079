#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/context.h"
#include "core/base/name_fitting.h"

namespace reelnest::imaging {

// The Internet shortcut text for a URL: four lines, each ended by CR LF.
std::string trailer_shortcut_text(std::string_view url);

// "{title} - تیزر.url", cleaned by sanitize_filename, the title shortened when the name does not
// fit `room`.
std::string trailer_shortcut_name(std::string_view title, base::NameRoom room = {});

// Writes the shortcut named trailer_shortcut_name into `full_path` for the first trailer URL,
// replacing a file of that name; a file there with the very same text is left as it is (the
// poster job and the batch's own trailer step both save it: it is written once). Not flushed to
// the disk: the title's completion marker flushes the folder before it is written. No URLs:
// nothing is written. Throws on write failures.
void save_trailer_urls(const base::Context& ctx, const std::vector<std::string>& trailer_urls,
                       const std::filesystem::path& full_path, std::string_view title,
                       base::NameRoom room = {});

}  // namespace reelnest::imaging
