/*
 * Queues file operations and later replays them in order, with the held log lines in between. Each
 * public adding call goes through hold, which stamps the entry with the log's line count at that
 * moment; commit uses these stamps to release the right lines before each entry. commit does not
 * empty the queue, so it is to be called once.
 */
#include "core/artwork/held_files.h"

#include "core/imaging/folder_shell_settings.h"
#include "core/imaging/image_file.h"
#include "core/imaging/trailer_shortcut.h"

namespace reelnest::artwork {

void HeldFiles::hold(Held held) {
  held.lines_before = log_.held_count();
  files_.push_back(std::move(held));
}

void HeldFiles::write(const std::filesystem::path& path, std::string bytes) {
  hold({Kind::file, 0, path, std::move(bytes), std::nullopt});
}

void HeldFiles::save_trailer(std::vector<std::string> urls, std::filesystem::path folder,
                             std::string title, base::NameRoom room) {
  hold({Kind::trailer, 0, std::move(folder), {}, Trailer{std::move(urls), std::move(title), room}});
}

void HeldFiles::make_folder(const std::filesystem::path& folder) {
  hold({Kind::folder, 0, folder, {}, std::nullopt});
}

void HeldFiles::set_folder_icon(const std::filesystem::path& folder) {
  hold({Kind::folder_icon, 0, folder, {}, std::nullopt});
}

const std::string* HeldFiles::bytes_of(const std::filesystem::path& path) const {
  // Searched from the end because a path may be held twice, and commit writes the later one last.
  // The pointer holds until the next entry is added, which may move the vector's elements.
  for (auto held = files_.rbegin(); held != files_.rend(); ++held) {
    if (held->kind == Kind::file && held->path == path) {
      return &held->bytes;
    }
  }
  return nullptr;
}

int HeldFiles::commit(const base::Context& ctx) {
  int failed_icons = 0;
  std::size_t passed = 0;
  for (const Held& held : files_) {
    // The stamps are running totals, hence the difference: entries stamped 3, 3 and 7 release 3, 0
    // and 4 lines.
    log_.pass_held_to(ctx.log, held.lines_before - passed);
    passed = held.lines_before;
    switch (held.kind) {
      case Kind::file:
        std::filesystem::create_directories(held.path.parent_path());
        imaging::write_image_file(held.path, held.bytes);
        break;
      case Kind::trailer:
        imaging::save_trailer_urls(ctx, held.trailer->urls, held.path, held.trailer->title,
                                   held.trailer->room);
        break;
      case Kind::folder:
        std::filesystem::create_directories(held.path);
        break;
      case Kind::folder_icon:
        if (!imaging::set_folder_icon(ctx, held.path, imaging::FOLDER_ICON_FILE)) {
          ++failed_icons;
        }
        break;
    }
  }
  log_.pass_held_to(ctx.log);
  return failed_icons;
}

}  // namespace reelnest::artwork
