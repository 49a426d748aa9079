#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/base/context.h"

// A title folder a build finished, as its markers describe it.
namespace reelnest::posting {

struct BuiltTitleFolder {
  std::filesystem::path folder;
  std::string imdb_code;
  std::string mode;  // "dub" or "sub"
};

// A folder that is not a finished title folder; the text says why, in Persian.
class FolderRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads `folder`'s markers. Throws FolderRefused when it is no folder, has no ".imdb_id" with a
// code or no ".mode" naming dub or sub, or lacks the completion marker (a build that a stop or
// a crash cut short, or one made by a version that wrote none: building it again finishes it).
BuiltTitleFolder read_built_title_folder(const base::Context& context,
                                         const std::filesystem::path& folder);

}  // namespace reelnest::posting
