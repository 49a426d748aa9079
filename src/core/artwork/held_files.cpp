#include "core/artwork/held_files.h"

#include "core/imaging/image_file.h"
#include "core/imaging/trailer_shortcut.h"

namespace reelnest::artwork {

void HeldFiles::write(const std::filesystem::path& path, std::string bytes) {
  files_.push_back({log_.held_count(), path, std::move(bytes), std::nullopt});
}

void HeldFiles::save_trailer(std::vector<std::string> urls, std::filesystem::path folder,
                             std::string title, base::NameRoom room) {
  files_.push_back(
      {log_.held_count(), std::move(folder), {}, Trailer{std::move(urls), std::move(title), room}});
}

const std::string* HeldFiles::bytes_of(const std::filesystem::path& path) const {
  for (auto held = files_.rbegin(); held != files_.rend(); ++held) {
    if (!held->trailer && held->path == path) {
      return &held->bytes;
    }
  }
  return nullptr;
}

void HeldFiles::commit(const base::Context& ctx) {
  std::size_t passed = 0;
  for (const Held& held : files_) {
    log_.pass_held_to(ctx.log, held.lines_before - passed);
    passed = held.lines_before;
    if (held.trailer) {
      imaging::save_trailer_urls(ctx, held.trailer->urls, held.path, held.trailer->title,
                                 held.trailer->room);
    } else {
      std::filesystem::create_directories(held.path.parent_path());
      imaging::write_image_file(held.path, held.bytes);
    }
  }
  log_.pass_held_to(ctx.log);
}

}  // namespace reelnest::artwork
