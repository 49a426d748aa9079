#include "core/telegram/post_text_split.h"

#include <utility>

#include "core/base/utf8_text.h"
#include "core/imaging/text_fitting.h"
#include "core/telegram/utf16_text.h"

namespace reelnest::telegram {
namespace {

constexpr char32_t ZERO_WIDTH_JOINER = 0x200D;

struct CodePoint {
  char32_t value;
  std::size_t length;  // bytes
};

CodePoint code_point_at(std::string_view text, std::size_t at) {
  const std::size_t length = base::utf8_sequence_length(text, at);
  if (length == 0) {
    return {0xFFFD, 1};
  }
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  char32_t value = 0;
  switch (length) {
    case 1:
      value = byte(0);
      break;
    case 2:
      value = ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
      break;
    case 3:
      value = ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
      break;
    default:
      value = ((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) |
              (byte(3) & 0x3Fu);
  }
  return {value, length};
}

// Code points that belong to the sign before them: a cut never falls right before one.
bool extends_previous(char32_t c) {
  return c == ZERO_WIDTH_JOINER || c == 0x200C ||        // joiner, non-joiner
         (c >= 0xFE00 && c <= 0xFE0F) ||                 // variation selectors
         (c >= 0x0300 && c <= 0x036F) ||                 // combining diacritics
         (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||  // Arabic-script vowel marks
         c == 0x20E3 ||                                  // combining keycap
         (c >= 0x1F3FB && c <= 0x1F3FF) ||               // skin-tone modifiers
         (c >= 0xE0020 && c <= 0xE007F);                 // emoji tag characters
}

struct Boundary {
  std::size_t byte;    // where the head ends
  std::size_t resume;  // where the rest begins
};

bool is_space(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_space(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && is_space(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// The byte offsets of the code points that fit in `limit` units; safe[i] tells whether a cut
// may fall before code point i.
struct Fit {
  std::size_t end = 0;  // bytes that fit
  std::vector<std::size_t> starts;
  std::vector<bool> safe;
};

bool is_regional_indicator(char32_t c) {
  return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Whether a cut may fall between `previous` and `next`; `indicators_before` counts the regional
// indicators in a row up to `previous` (two of them make one flag).
bool may_cut_between(char32_t previous, char32_t next, int indicators_before) {
  if (previous == ZERO_WIDTH_JOINER || extends_previous(next)) {
    return false;
  }
  return !(is_regional_indicator(next) && indicators_before % 2 == 1);
}

Fit fitting_prefix(std::string_view text, std::size_t limit) {
  Fit fit;
  std::size_t units = 0;
  char32_t previous = 0;
  int indicators = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const CodePoint cp = code_point_at(text, at);
    const std::size_t width = cp.length == 4 ? 2 : 1;
    if (units + width > limit) {
      break;
    }
    fit.starts.push_back(at);
    fit.safe.push_back(may_cut_between(previous, cp.value, indicators));
    indicators = is_regional_indicator(cp.value) ? indicators + 1 : 0;
    units += width;
    previous = cp.value;
    at += cp.length;
  }
  fit.end = at;
  // The cut at the end itself.
  if (at < text.size()) {
    fit.starts.push_back(at);
    fit.safe.push_back(may_cut_between(previous, code_point_at(text, at).value, indicators));
  }
  return fit;
}

// Where to cut `text`, which does not fit in `limit` units.
Boundary cut_point(std::string_view text, std::size_t limit) {
  const Fit fit = fitting_prefix(text, limit);
  // The character right after what fits may be the separator: what comes before it fits.
  const std::string_view searched = text.substr(0, fit.end + 1);
  for (const char separator : {'\n', ' '}) {
    const std::size_t found = searched.rfind(separator);
    if (found != std::string_view::npos && !trimmed(text.substr(0, found)).empty()) {
      return {found, found + 1};
    }
  }
  for (std::size_t i = fit.starts.size(); i-- > 1;) {
    if (fit.safe[i]) {
      return {fit.starts[i], fit.starts[i]};
    }
  }
  // One sign longer than the limit: cut between code points all the same.
  const std::size_t end = fit.end > 0 ? fit.end : base::utf8_sequence_length(text, 0);
  return {end, end};
}

// Whether `text` takes more than `limit` units; counts no further than that, so that a huge
// text costs no more than one that just does not fit.
bool longer_than(std::string_view text, std::size_t limit) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = code_point_at(text, at).length;
    units += length == 4 ? 2 : 1;
    if (units > limit) {
      return true;
    }
    at += length;
  }
  return false;
}

// The start of `text` (trimmed) that fits `limit` units, and what is left after it (trimmed).
std::pair<std::string_view, std::string_view> head_and_rest(std::string_view text,
                                                            std::size_t limit) {
  if (!longer_than(text, limit)) {
    return {text, {}};
  }
  const Boundary cut = cut_point(text, limit);
  return {trimmed(text.substr(0, cut.byte)), trimmed(text.substr(cut.resume))};
}

}  // namespace

SplitPost split_post_text(std::string_view text, std::size_t first_limit) {
  SplitPost post;
  // Each head is a non-empty start of a trimmed text: a cut never falls before its first sign.
  const auto [first, rest] = head_and_rest(trimmed(text), first_limit);
  post.first = std::string(first);
  if (rest.empty()) {
    return post;
  }
  const auto [reply, left_out] = head_and_rest(rest, MESSAGE_LIMIT);
  if (left_out.empty()) {
    post.reply = std::string(reply);
    return post;
  }
  const std::string_view shortened =
      head_and_rest(rest, MESSAGE_LIMIT - base::utf16_length(imaging::ELLIPSIS)).first;
  post.reply = std::string(shortened) + std::string(imaging::ELLIPSIS);
  post.cut = true;
  return post;
}

}  // namespace reelnest::telegram
