/*
 * Turns a title's first trailer URL into an Internet shortcut file in the title's folder. The name
 * and the text are composed first, then compared with what is on disk, and only a difference leads
 * to a write. Saving the same URL again therefore costs one small read.
 */
#include "core/imaging/trailer_shortcut.h"

#include <system_error>

#include "core/base/file_name.h"
#include "core/base/utf8_path.h"
#include "core/store/atomic_file.h"

namespace reelnest::imaging {
namespace {

// Whether `path` is a file whose content is `text` (a shortcut is a few hundred bytes; anything
// larger is no such file and is not read).
bool holds_exactly(const std::filesystem::path& path, std::string_view text) {
  std::error_code error;
  // The size is compared before the content, so a large file of this name is never loaded. A
  // missing file or a failed size query also ends here as "not the same", without throwing.
  if (!std::filesystem::is_regular_file(path, error) ||
      std::filesystem::file_size(path, error) != text.size() || error) {
    return false;
  }
  try {
    return store::read_whole_file(path) == text;
  } catch (const std::system_error&) {
    return false;  // written again, which reports what is wrong
  }
}

}  // namespace

std::string trailer_shortcut_text(std::string_view url) {
  return "[InternetShortcut]\r\nURL=" + std::string(url) +
         "\r\nIconFile=shell32.dll,13\r\nIconIndex=13\r\n";
}

std::string trailer_shortcut_name(std::string_view title, base::NameRoom room) {
  const auto compose = [](const std::vector<std::string>& parts) {
    return base::sanitize_filename(parts[0] + " - تیزر.url");
  };
  // When fit_name yields nothing, the title is given up: the name is composed with an empty title,
  // cut to the room and sanitized again after the cut.
  return base::fit_name({std::string(title)}, compose, room)
      .value_or(base::sanitize_filename(base::cut_to_room(compose({""}), room)));
}

void save_trailer_urls(const base::Context& ctx, const std::vector<std::string>& trailer_urls,
                       const std::filesystem::path& full_path, std::string_view title,
                       base::NameRoom room) {
  if (trailer_urls.empty()) {
    return;
  }
  const std::string filename = trailer_shortcut_name(title, room);
  const std::filesystem::path shortcut = full_path / base::path_from_utf8(filename);
  const std::string text = trailer_shortcut_text(trailer_urls.front());
  if (!holds_exactly(shortcut, text)) {
    store::write_file_atomically(shortcut, text, store::Durability::unflushed);
  }
  // Logged also when the file already held this text and nothing was written.
  ctx.log.info("تیزر با موفقیت ذخیره شد: " + filename);
}

}  // namespace reelnest::imaging
