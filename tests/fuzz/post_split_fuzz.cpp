// A post's text cut into the caption (or first message) and one reply, as it is and with the
// program's summary label and separator around it, so that the summary is shortened too.
#include <algorithm>

#include "core/base/name_fitting.h"
#include "core/base/utf8_text.h"
#include "core/sharing/social_post.h"
#include "core/telegram/bold_markup.h"
#include "core/telegram/post_fitting.h"
#include "core/telegram/post_text_split.h"
#include "fuzz_support.h"

using namespace reelnest;

namespace {

// One UTF-16 unit but three bytes in UTF-8, so the limits and the byte positions below count it
// differently.
constexpr std::string_view ELLIPSIS = "…";

// Works byte by byte, which is sound for UTF-8 too: the bytes of a multi-byte character are all
// 0x80 or above and never equal one of these four.
std::string without_white_space(std::string_view text) {
  std::string kept;
  std::ranges::copy_if(text, std::back_inserter(kept),
                       [](char c) { return c != ' ' && c != '\n' && c != '\r' && c != '\t'; });
  return kept;
}

// Both limits are counted in UTF-16 units, not in bytes; the limit passed in holds for the first
// part only, while the reply is held to MESSAGE_LIMIT.
void check_parts(std::string_view text, const telegram::SplitPost& split, std::size_t limit) {
  fuzz::require(base::utf16_length(split.first) <= limit, "the first part fits");
  fuzz::require(base::utf16_length(split.reply) <= telegram::MESSAGE_LIMIT, "the reply fits");
  fuzz::require(!split.first.empty() || without_white_space(text).empty(),
                "a text with letters has a first part");
  fuzz::require(split.reply.empty() || !split.first.empty(), "no reply without a first part");
  // The input may be any bytes, so valid parts can be asked for only when the whole was valid; a
  // cut inside a character would show here.
  if (base::is_valid_utf8(text)) {
    fuzz::require(base::is_valid_utf8(split.first) && base::is_valid_utf8(split.reply),
                  "the parts of UTF-8 are UTF-8");
  }
  fuzz::require(!split.cut || split.reply.ends_with(ELLIPSIS), "a cut reply ends with …");
}

// Only white space is lost at a cut; a cut reply is a start of the rest.
void check_nothing_else_lost(std::string_view text, const telegram::SplitPost& split) {
  // White space is dropped on both sides of the comparison, so it does not matter which blanks or
  // line ends a cut takes away.
  const std::string whole = without_white_space(text);
  if (!split.cut) {
    fuzz::require(without_white_space(split.first + split.reply) == whole, "the parts are all");
    return;
  }
  // The ellipsis is not part of the text and comes off before comparing. check_parts, which runs
  // first, requires a cut reply to end with it.
  const std::string_view reply =
      std::string_view(split.reply).substr(0, split.reply.size() - ELLIPSIS.size());
  // For example, "ab cd ef" cut into "ab" and "cd…" gives "abcd", a start of "abcdef".
  fuzz::require(whole.starts_with(without_white_space(split.first + std::string(reply))),
                "a cut post is a start of the text");
}

// Each part is sent as plain text and bold entities: within its text, in order, and only
// asterisks taken out.
void check_entities(std::string_view part) {
  const telegram::FormattedText formatted = telegram::formatted_text_of(part);
  const long long units = static_cast<long long>(base::utf16_length(formatted.text));
  // Starting at 0 also rules out a negative offset. Entities may touch: after one with offset 0
  // and length 3 the next may begin at 3, but not at 2.
  long long end_of_last = 0;
  for (const store::Json& entity : formatted.entities) {
    const long long offset = entity["offset"].get<long long>();
    const long long length = entity["length"].get<long long>();
    fuzz::require(offset >= end_of_last && length > 0 && offset + length <= units,
                  "an entity lies inside the text, after the one before");
    end_of_last = offset + length;
  }
  // Asterisks go from both sides, because the formatted text may still hold some as plain
  // characters. What remains must be equal byte for byte.
  std::string without_marks(part);
  std::erase(without_marks, '*');
  std::string formatted_without_marks = formatted.text;
  std::erase(formatted_without_marks, '*');
  fuzz::require(without_marks == formatted_without_marks, "only asterisks are taken out");
  if (base::is_valid_utf8(part)) {
    fuzz::require(base::is_valid_utf8(formatted.text), "the text of UTF-8 is UTF-8");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  // The lowest bit of the first byte picks the limit: an odd byte such as '1' (0x31) takes the
  // message limit, an even one such as '0' (0x30) the caption limit. That byte is not part of the
  // text.
  const std::size_t limit = (data[0] & 1) != 0 ? telegram::MESSAGE_LIMIT : telegram::CAPTION_LIMIT;
  const std::string_view text = fuzz::text_of(data + 1, size - 1);
  const telegram::SplitPost split = telegram::split_post_text(text, limit);
  check_parts(text, split, limit);
  check_nothing_else_lost(text, split);

  const std::string post = "فیلم *ماتریکس*\n" + std::string(sharing::SUMMARY_LABEL) +
                           std::string(text) + "\n\n" + std::string(sharing::SEPARATOR_LINE) +
                           "\n#فیلم #LumoraMovie";
  const telegram::SplitPost fitted = telegram::fit_post_text(post, limit);
  check_parts(post, fitted, limit);
  check_entities(text);
  check_entities(fitted.first);
  check_entities(fitted.reply);
  // Splitting the same post without shortening tells whether it fits into two parts uncut; only
  // then must the fitted post be identical.
  const telegram::SplitPost plain = telegram::split_post_text(post, limit);
  if (!plain.cut) {
    fuzz::require(fitted.first == plain.first && fitted.reply == plain.reply,
                  "a post that fits is left as it is");
  }
  return 0;
}
