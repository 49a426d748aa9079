/*
 * Claims a randomly named folder for one object and deletes it with that object.
 */
#include "support/temp_dir.h"

#include <random>
#include <string>

namespace reelnest::test {

TempDir::TempDir() {
  std::random_device random;
  for (;;) {
    auto candidate = std::filesystem::temp_directory_path() /
                     ("reelnest-test-" + std::to_string(random()) + std::to_string(random()));
    // create_directory returns false when the name already exists, so another is tried; other
    // errors throw.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Restores the owner's access in case a test removed it, which could block the deletion.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace reelnest::test
