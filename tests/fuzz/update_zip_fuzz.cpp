// Update archives: whatever an archive holds, extraction creates nothing outside its folder.
#include <filesystem>

#include "core/store/atomic_file.h"
#include "core/update/archive_extraction.h"
#include "fuzz_support.h"

using namespace reelnest;

namespace {

// Everything under `root` that is neither the archive nor inside the extraction folder.
bool only_archive_and_folder(const std::filesystem::path& root,
                             const std::filesystem::path& archive,
                             const std::filesystem::path& folder) {
  for (auto it = std::filesystem::recursive_directory_iterator(root);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    if (it->path() == folder) {
      it.disable_recursion_pending();
    } else if (it->path() != archive && !folder.string().starts_with(it->path().string() + "/")) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  test::TestApp& app = fuzz::fuzz_app();
  // The folder lies a few levels down, so that climbing out of it lands in the checked tree.
  const std::filesystem::path root = app.root() / "zip";
  const std::filesystem::path archive = root / "archive.zip";
  const std::filesystem::path folder = root / "a" / "b" / "update_temp";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  store::write_file_atomically(archive, fuzz::text_of(data, size), store::Durability::unflushed);
  try {
    update::extract_zip_archive(app.context(), archive, folder, 1 << 20);
  } catch (const std::exception&) {
    // A damaged archive or a name the file system refuses: nothing more to check than below.
  }
  fuzz::require(only_archive_and_folder(root, archive, folder),
                "nothing is created outside the extraction folder");
  return 0;
}
