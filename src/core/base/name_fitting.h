#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Names of files and folders that every file system the program writes to can hold.
namespace reelnest::base {

// The longest name of one file or folder: 255 bytes of UTF-8 (ext4 and most Linux file
// systems) and 255 UTF-16 units (NTFS, exFAT).
inline constexpr std::size_t MAX_NAME_BYTES = 255;
inline constexpr std::size_t MAX_NAME_UTF16 = 255;

// Each shortened part of a name keeps at least this many characters where the rest allows.
inline constexpr std::size_t MIN_SHORTENED_CHARACTERS = 20;

// How long one name may be, in both measures.
struct NameRoom {
  std::size_t bytes = MAX_NAME_BYTES;
  std::size_t utf16 = MAX_NAME_UTF16;

  // The room left once `ascii_characters` more are added to the name.
  NameRoom less(std::size_t ascii_characters) const;
  bool operator==(const NameRoom&) const = default;
};

std::size_t utf16_length(std::string_view utf8);
bool fits(std::string_view name, NameRoom room);

// The room for a name inside `folder` when whole paths are limited to `path_limit` UTF-16
// units (Windows without long paths): the limit less the folder's absolute path, a separator
// and `kept_for_contents` (a separator and the names a folder so named will hold), and never
// more than one name may hold. Without a limit, the room of one name.
NameRoom room_inside(const std::filesystem::path& folder, std::optional<std::size_t> path_limit,
                     std::size_t kept_for_contents = 0);

// The longest start of `text` within `max_bytes` that ends at a character: a letter keeps the
// zero-width (non-)joiner, variation selectors and combining marks that follow it.
std::string cut_at_character(std::string_view text, std::size_t max_bytes);

// `text` cut at a character so that it fits `room`.
std::string cut_to_room(std::string_view text, NameRoom room);

using NameComposer = std::function<std::string(const std::vector<std::string>& parts)>;

// The name `compose` makes of `parts`, unchanged when it fits `room`. Otherwise the parts are
// shortened in proportion to their lengths in characters, each keeping at least
// MIN_SHORTENED_CHARACTERS where the rest allows, and each shortened part ends with "…"; the
// text `compose` puts around them stays whole. Nothing when even that text with every part
// shortened to "…" does not fit. The same parts and room always give the same name.
std::optional<std::string> fit_name(const std::vector<std::string>& parts,
                                    const NameComposer& compose, NameRoom room);

// A file name that fits `room`: the part before its extension is shortened, the extension (a
// last dot and up to 16 bytes after it) kept; a name that cannot be kept so is cut.
std::string fit_file_name(std::string_view name, NameRoom room);

}  // namespace reelnest::base
