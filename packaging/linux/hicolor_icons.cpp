// Writes the program icon for the desktop's icon theme: each square image of the program's ICO
// file as "{size}x{size}/apps/reelnest.png" under the output folder. The ICO holds PNG images,
// so their bytes are copied unchanged.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "core/imaging/ico_entry.h"
#include "core/store/atomic_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ICON.ico OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  try {
    const std::string ico = reelnest::store::read_whole_file(argv[1]);
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
      const std::string name = std::to_string(size) + "x" + std::to_string(size);
      const auto folder = std::filesystem::path(argv[2]) / name / "apps";
      std::filesystem::create_directories(folder);
      reelnest::store::write_file_atomically(folder / "reelnest.png",
                                             reelnest::imaging::ico_entry_bytes(ico, size),
                                             reelnest::store::Durability::unflushed);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
