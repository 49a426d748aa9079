/*
 * Shortens file and folder names until they fit a limit measured both in UTF-8 bytes and in UTF-16
 * units. fit_name composes the whole name first; when that is too long it lets share_out divide a
 * falling number of characters among the parts, shortens each part to its share and composes again
 * until the result fits. fit_file_name does this for the stem alone and falls back to a plain cut.
 * Cuts go through cut_at_character, which keeps a letter together with its marks.
 */
#include "core/base/name_fitting.h"

#include <algorithm>
#include <system_error>

#include "core/base/utf8_path.h"
#include "core/base/utf8_text.h"

namespace reelnest::base {
namespace {

// Takes three bytes but one UTF-16 unit, so replacing a single ASCII letter with it makes a name
// longer in bytes. Dropping characters is therefore no proof of a fit, and fit_name measures each
// composed name.
constexpr std::string_view ELLIPSIS = "…";
constexpr std::size_t MAX_EXTENSION_BYTES = 16;

// The code point at `at`, or U+FFFD where the bytes there are ill-formed; `length` is the
// number of bytes it takes (an ill-formed byte counts as one).
char32_t code_point_at(std::string_view text, std::size_t at, std::size_t& length) {
  length = base::utf8_sequence_length(text, at);
  if (length == 0) {
    // Callers advance by this length, so it must be at least 1 or their loops would stand still.
    length = 1;
    return U'\uFFFD';
  }
  // char may be signed; without the cast a byte above 0x7F could widen to a negative value and
  // spoil the shifts.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  switch (length) {
    case 1:
      return byte(0);
    case 2:
      // The bytes D9 85 give 0x19 << 6 = 0x640, then | 0x05 = U+0645.
      return ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
    case 3:
      return ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    default:
      return ((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) |
             (byte(3) & 0x3Fu);
  }
}

// Code points that belong to the letter before them: the joiners, variation selectors, emoji
// skin tones and the combining marks of the Latin, Greek, Cyrillic, Hebrew and Arabic scripts
// and of the general combining blocks.
bool joins_previous(char32_t c) {
  struct Range {
    char32_t first, last;
  };
  // Both ends are inclusive, so a single mark is a range with equal ends.
  static constexpr Range ranges[] = {
      {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD},   {0x05BF, 0x05BF},   {0x05C1, 0x05C2},
      {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A},   {0x064B, 0x065F},   {0x0670, 0x0670},
      {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8},   {0x06EA, 0x06ED},   {0x08D3, 0x08E1},
      {0x08E3, 0x08FF}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},   {0x200C, 0x200D},   {0x20D0, 0x20FF},
      {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0x1F3FB, 0x1F3FF}, {0xE0100, 0xE01EF},
  };
  return std::any_of(std::begin(ranges), std::end(ranges),
                     [c](const Range& range) { return c >= range.first && c <= range.last; });
}

// Counts code points, so a combining mark counts by itself. It must step exactly as offset_after
// does, because shares are measured with this count and cut with that offset.
std::size_t character_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0, length = 0; at < text.size(); at += length, ++count) {
    code_point_at(text, at, length);
  }
  return count;
}

// The byte offset after the first `count` code points of `text`.
std::size_t offset_after(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t length = 0; count > 0 && at < text.size(); at += length, --count) {
    code_point_at(text, at, length);
  }
  return at;
}

// How many of its characters each part keeps when `kept` are kept in all: in proportion to
// the parts' lengths, then topped up to the minimum from the parts that have more than theirs.
std::vector<std::size_t> share_out(std::size_t kept, const std::vector<std::size_t>& lengths) {
  // Needs a total above 0, as it divides by it, and `kept` no larger than the total, so that no
  // share exceeds its part; fit_name ensures both.
  std::size_t total = 0;
  for (const std::size_t length : lengths) {
    total += length;
  }
  std::vector<std::size_t> shares(lengths.size(), 0);
  std::size_t given = 0;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    shares[i] =
        static_cast<std::size_t>(static_cast<unsigned long long>(kept) * lengths[i] / total);
    given += shares[i];
  }
  // Division rounds down and leaves a few characters over, which go to the earliest parts with
  // room: keeping 10 of lengths 7 and 8 gives 4 and 5, then 5 and 5.
  for (std::size_t i = 0; i < lengths.size() && given < kept; ++i) {
    const std::size_t more = std::min(kept - given, lengths[i] - shares[i]);
    shares[i] += more;
    given += more;
  }
  // Characters only move between parts here, so the sum stays the same, and a giver never drops
  // below its own minimum. Keeping 60 of lengths 100 and 25 gives 48 and 12; the second part then
  // takes 8 from the first, for 40 and 20.
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    const std::size_t least = std::min(MIN_SHORTENED_CHARACTERS, lengths[i]);
    for (std::size_t j = 0; j < lengths.size() && shares[i] < least; ++j) {
      const std::size_t spare_least = std::min(MIN_SHORTENED_CHARACTERS, lengths[j]);
      if (j == i || shares[j] <= spare_least) {
        continue;
      }
      const std::size_t moved = std::min(least - shares[i], shares[j] - spare_least);
      shares[i] += moved;
      shares[j] -= moved;
    }
  }
  return shares;
}

std::string shortened(std::string_view part, std::size_t keep) {
  // The cut may keep fewer characters than asked when it would split a letter from its marks; a
  // `keep` of 0 leaves the ellipsis alone.
  std::string start = cut_at_character(part, offset_after(part, keep));
  while (!start.empty() && start.back() == ' ') {
    start.pop_back();
  }
  return start + std::string(ELLIPSIS);
}

}  // namespace

// An ASCII character costs one byte and one UTF-16 unit, so the same number comes off both. Each
// stops at 0, since unsigned subtraction would wrap round to an enormous room.
NameRoom NameRoom::less(std::size_t ascii_characters) const {
  return {bytes > ascii_characters ? bytes - ascii_characters : 0,
          utf16 > ascii_characters ? utf16 - ascii_characters : 0};
}

std::size_t utf16_length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t at = 0, length = 0; at < utf8.size(); at += length) {
    // Code points above U+FFFF take a surrogate pair in UTF-16.
    units += code_point_at(utf8, at, length) > 0xFFFF ? 2u : 1u;
  }
  return units;
}

bool fits(std::string_view name, NameRoom room) {
  return name.size() <= room.bytes && utf16_length(name) <= room.utf16;
}

NameRoom room_inside(const std::filesystem::path& folder, std::optional<std::size_t> path_limit,
                     std::size_t kept_for_contents) {
  if (!path_limit) {
    return {};
  }
  std::error_code error;
  std::filesystem::path whole = std::filesystem::absolute(folder, error);
  // A folder that cannot be made absolute is measured as given rather than reported as a failure.
  if (error) {
    whole = folder;
  }
  // With a limit of 260, a folder path of 100 units and 20 kept for contents, 121 are used and 139
  // are left for the name.
  const std::size_t used = utf16_length(base::utf8_of(whole)) + 1 + kept_for_contents;
  const std::size_t left = *path_limit > used ? *path_limit - used : 0;
  return {MAX_NAME_BYTES, std::min(MAX_NAME_UTF16, left)};
}

std::string cut_at_character(std::string_view text, std::size_t max_bytes) {
  std::string cut = base::truncate_utf8(text, max_bytes);
  if (cut.size() == text.size()) {
    return cut;
  }
  std::size_t length = 0;
  // Looks at the first code point left out: if it joins the previous one, the cut would strip a
  // mark from the last letter kept.
  std::size_t end = joins_previous(code_point_at(text, cut.size(), length)) ? 0 : cut.size();
  if (end == 0) {
    // Finds where the last letter kept begins and ends the text before it, dropping the letter
    // with its marks: "abe" followed by U+0301, cut to 4 bytes, becomes "ab".
    for (std::size_t at = 0; at < cut.size(); at += length) {
      if (!joins_previous(code_point_at(cut, at, length))) {
        end = at;
      }
    }
  }
  cut.resize(end);
  return cut;
}

std::string cut_to_room(std::string_view text, NameRoom room) {
  std::string cut = cut_at_character(text, room.bytes);
  while (!cut.empty() && utf16_length(cut) > room.utf16) {
    // One byte less always costs the last letter and its marks, so each pass shortens the text and
    // the loop ends.
    cut = cut_at_character(cut, cut.size() - 1);
  }
  return cut;
}

std::optional<std::string> fit_name(const std::vector<std::string>& parts,
                                    const NameComposer& compose, NameRoom room) {
  std::string whole = compose(parts);
  if (fits(whole, room)) {
    return whole;
  }
  std::vector<std::size_t> lengths;
  std::size_t total = 0;
  for (const std::string& part : parts) {
    lengths.push_back(character_count(part));
    total += lengths.back();
  }
  // With no characters to shorten, the text around the parts is what is too long; going on would
  // also make `total - 1` wrap.
  if (total == 0) {
    return std::nullopt;
  }
  // A name within the room keeps at most one character per byte of it.
  for (std::size_t kept = std::min(total - 1, room.bytes);; --kept) {
    const std::vector<std::size_t> shares = share_out(kept, lengths);
    std::vector<std::string> short_parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      short_parts.push_back(shares[i] == lengths[i] ? parts[i] : shortened(parts[i], shares[i]));
    }
    std::string name = compose(short_parts);
    if (fits(name, room)) {
      return name;
    }
    // Tested before the decrement, which would wrap at 0. By now each non-empty part has been
    // tried as a bare ellipsis.
    if (kept == 0) {
      return std::nullopt;
    }
  }
}

std::string fit_file_name(std::string_view name, NameRoom room) {
  if (fits(name, room)) {
    return std::string(name);
  }
  const std::size_t dot = name.rfind('.');
  // A dot at the very start begins a name, not an extension, and a long tail after a dot is taken
  // as part of the title.
  const bool has_extension =
      dot != std::string_view::npos && dot > 0 && name.size() - dot - 1 <= MAX_EXTENSION_BYTES;
  const std::string extension(has_extension ? name.substr(dot) : std::string_view());
  const std::string stem(has_extension ? name.substr(0, dot) : name);
  const std::optional<std::string> fitted = fit_name(
      {stem}, [&](const std::vector<std::string>& parts) { return parts[0] + extension; }, room);
  // This last resort may cut into the extension and adds no ellipsis.
  return fitted ? *fitted : cut_to_room(name, room);
}

}  // namespace reelnest::base
