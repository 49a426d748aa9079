#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace reelnest::imaging {

// A font file read whole for the run; the font engine reads its faces from `bytes`.
struct FontFile {
  std::filesystem::path path;
  std::shared_ptr<const std::string> bytes;
};

}  // namespace reelnest::imaging
