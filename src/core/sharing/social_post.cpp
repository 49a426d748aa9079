/*
 * Builds the Persian text of a social media post from a title's facts.
 * format_last_movie_for_social takes the parts out of a stored record and passes them to
 * format_movie_info_for_social, which collects lines in display order and joins them at the end.
 * Facts that are missing, empty or "-" lose their whole line. Cast and director come from the
 * credits first and from the fact table only when the credits give none. The footer holds the
 * channel links, the signature and the hashtags.
 */
#include "core/sharing/social_post.h"

#include <charconv>
#include <vector>

#include "core/base/fact_keys.h"
#include "core/base/rating_text.h"
#include "core/store/plain_text.h"

namespace reelnest::sharing {
namespace {

using store::Json;

constexpr std::size_t CAST_NAMES = 15;

// Not empty text, not the number zero, not false and not null.
bool is_non_empty(const Json* value) {
  if (value == nullptr || value->is_null()) {
    return false;
  }
  if (value->is_string()) {
    return !value->get_ref<const std::string&>().empty();
  }
  if (value->is_boolean()) {
    return value->get<bool>();
  }
  if (value->is_number()) {
    return value->get<double>() != 0.0;
  }
  // Arrays and objects reach this line and count as non-empty even when they have no elements, so
  // callers that need elements check for them separately.
  return true;
}

// Non-empty and not the "-" of a missing fact.
bool is_present(const Json* value) {
  // The type is tested first, so only text is compared with the placeholder.
  return is_non_empty(value) && !(value->is_string() && *value == base::NO_FACT);
}

const Json* fact(const Json& info_dict, std::string_view label) {
  return store::find_member(info_dict, label);
}

// Reads text that is a number as a whole. from_chars accepts neither leading white space nor a
// plus sign, so both are removed first: " +7.5 " gives 7.5. It stops at the first character that
// does not fit, so "7.5/10" leaves the end pointer short of the text's end and gives nothing.
std::optional<double> number_in_text(std::string_view text) {
  text = store::strip_white_space(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  double number = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return number;
}

std::string rating_line(const Json& rating) {
  std::optional<double> number;
  if (rating.is_number()) {
    number = rating.get<double>();
  } else if (rating.is_string()) {
    number = number_in_text(rating.get_ref<const std::string&>());
  }
  // A number and numeric text take the same path, so 7.5 and "7.5" give the same line, with "/10"
  // added. Text that is no plain number is shown unchanged: "7.5/10" gets no second "/10".
  if (number) {
    return "⭐ امتیاز IMDb: " + base::format_rating(*number) + "/10";
  }
  return "⭐ امتیاز IMDb: " + store::text_of(rating);
}

std::string title_line(const Json& info_dict, std::string_view media_type,
                       const Json* number_of_seasons) {
  const Json* title = fact(info_dict, base::INFO_TITLE);
  // The asterisks are the chat markup for bold. A missing or null title is replaced by the Persian
  // word for "unknown", so the line never shows an empty pair of asterisks.
  const std::string title_bold =
      "*" + (title && !title->is_null() ? store::text_of(*title) : std::string("نامشخص")) + "*";
  if (media_type != "tv") {
    return "فیلم " + title_bold;
  }
  // A season count that is missing, zero or empty leaves out the brackets rather than showing "0".
  if (is_non_empty(number_of_seasons)) {
    return "سریال " + title_bold + " (" + store::text_of(*number_of_seasons) + " فصل)";
  }
  return "سریال " + title_bold;
}

// The first fifteen names of the credits' cast joined by "، ", with " و..." when the cast is
// longer; nothing when the credits list no cast.
std::optional<std::string> cast_from_credits(const Json& credits_data) {
  if (!is_non_empty(&credits_data)) {
    return std::nullopt;
  }
  const Json* cast = store::find_member(credits_data, "cast");
  // Returning nothing, not empty text, is what makes the caller fall back to the actors in the
  // fact table.
  if (cast == nullptr || !cast->is_array() || cast->empty()) {
    return std::nullopt;
  }
  std::string names;
  std::size_t collected = 0;
  for (const Json& member : *cast) {
    if (collected == CAST_NAMES) {
      break;
    }
    if (collected > 0) {
      names += "، ";
    }
    const Json* name = store::find_member(member, "name");
    names += name ? store::text_of(*name) : std::string();
    ++collected;
  }
  // With 20 members the loop stops at 15 and the suffix is added because 20 > 15; with exactly 15
  // nothing was left out and there is no suffix.
  if (cast->size() > collected) {
    names += " و...";
  }
  return names;
}

// The first crew member whose job is exactly "Director", when that member has a name.
const Json* first_crew_director(const Json& credits_data) {
  if (!is_non_empty(&credits_data)) {
    return nullptr;
  }
  const Json* crew = store::find_member(credits_data, "crew");
  if (crew == nullptr || !crew->is_array()) {
    return nullptr;
  }
  for (const Json& member : *crew) {
    const Json* job = store::find_member(member, "job");
    if (job && job->is_string() && *job == "Director") {
      // The first director settles the result. If that member has no name the search ends with
      // null, and the caller uses the director from the fact table.
      const Json* name = store::find_member(member, "name");
      return is_non_empty(name) ? name : nullptr;
    }
  }
  return nullptr;
}

// Splits at commas and trims each piece: "Action, Drama" gives "Action" and "Drama". The result
// always has at least one piece, as text without a comma is a single piece.
std::vector<std::string> genre_pieces(const std::string& genre) {
  std::vector<std::string> pieces;
  std::size_t begin = 0;
  while (true) {
    const std::size_t comma = genre.find(',', begin);
    // The last piece has no comma after it and runs to the end of the text. After a trailing
    // comma, begin equals the size, which substr still accepts, giving an empty piece.
    const std::size_t end = comma == std::string::npos ? genre.size() : comma;
    pieces.emplace_back(
        store::strip_white_space(std::string_view(genre).substr(begin, end - begin)));
    if (comma == std::string::npos) {
      return pieces;
    }
    begin = comma + 1;
  }
}

std::string hashtag_line(const Json& info_dict, std::string_view media_type, const Json* mode) {
  std::vector<std::string> tags;
  // The pointer is tested before the comparison, since a record without a mode yields null. Any
  // mode other than these two adds no tag.
  if (mode && *mode == "dub") {
    tags.emplace_back("#دوبله");
  } else if (mode && *mode == "sub") {
    tags.emplace_back("#زیرنویس");
  }
  if (const Json* language = fact(info_dict, base::INFO_LANGUAGE); is_present(language)) {
    tags.push_back("#" + store::text_of(*language));
  }
  if (const Json* genre = fact(info_dict, base::INFO_GENRE); is_present(genre)) {
    const std::vector<std::string> pieces = genre_pieces(store::text_of(*genre));
    // At most three genres become tags: "Action, Drama, Crime, War" stops after Crime.
    for (std::size_t i = 0; i < pieces.size() && i < 3; ++i) {
      tags.push_back("#" + pieces[i]);
    }
  }
  tags.emplace_back(media_type == "movie" ? "#فیلم" : "#سریال");
  tags.emplace_back("#LumoraMovie");
  if (const Json* year = fact(info_dict, base::INFO_YEAR); is_present(year)) {
    tags.push_back("#فیلم" + store::text_of(*year));
  }
  std::string line;
  for (const std::string& tag : tags) {
    // Puts a space before every tag but the first, whichever tag that turns out to be, as the
    // earlier ones are optional.
    line += line.empty() ? tag : " " + tag;
  }
  return line;
}

std::string joined_lines(const std::vector<std::string>& lines) {
  std::string text;
  // The line feed goes between lines only, so an empty element shows as a blank line and the text
  // does not end in a line feed.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      text += '\n';
    }
    text += lines[i];
  }
  return text;
}

}  // namespace

std::string format_movie_info_for_social(const Json& info_dict, const Json& summary,
                                         const Json& credits_data, std::string_view media_type,
                                         std::string_view status_message,
                                         const std::optional<Json>& last_movie_info,
                                         const ChannelLinks& links) {
  // Without facts the whole post is this one message; the status message, links and hashtags are
  // left out as well.
  if (!info_dict.is_object() || info_dict.empty()) {
    return "❌ اطلاعات فیلم در دسترس نیست";
  }
  // Stands in for an absent record as JSON null, so the lookups below need no separate case and
  // simply find no member.
  const Json no_record;
  const Json& record = last_movie_info ? *last_movie_info : no_record;
  const Json* mode = store::find_member(record, "mode");
  const Json* title_en = store::find_member(record, "title_en");

  std::vector<std::string> lines;
  if (!status_message.empty()) {
    lines.emplace_back(status_message);
    lines.emplace_back();
  }
  lines.push_back(
      title_line(info_dict, media_type, store::find_member(record, "number_of_seasons")));
  if (is_non_empty(title_en)) {
    lines.push_back("🇬🇧 " + store::text_of(*title_en));
  }
  // Appends a caption and value when the fact is present. Lines appear in the order of the calls,
  // so moving a call moves its line in the post.
  const auto fact_line = [&](std::string_view label, std::string_view caption) {
    if (const Json* value = fact(info_dict, label); is_present(value)) {
      lines.push_back(std::string(caption) + store::text_of(*value));
    }
  };
  fact_line(base::INFO_GENRE, "🔰 ژانر: ");
  fact_line(base::INFO_YEAR, "🗓 سال تولید: ");
  fact_line(base::INFO_LANGUAGE, "🌐 زبان: ");
  fact_line(base::INFO_COUNTRY, "🌍 کشور سازنده: ");
  // The rating does not go through fact_line because its value must first be formatted by
  // rating_line.
  if (const Json* rating = fact(info_dict, base::INFO_RATING); is_present(rating)) {
    lines.push_back(rating_line(*rating));
  }
  if (mode && *mode == "dub") {
    lines.emplace_back("🎙️ نوع: دوبله فارسی");
  } else if (mode && *mode == "sub") {
    lines.emplace_back("🎙️ نوع: زیرنویس فارسی");
  }
  if (const auto cast = cast_from_credits(credits_data)) {
    lines.push_back("👥 بازیگران: " + *cast);
  } else {
    fact_line(base::INFO_ACTORS, "👥 بازیگران: ");
  }
  const Json* director = first_crew_director(credits_data);
  // The check that follows covers both sources, so a "-" in the fact table drops the director line
  // just as a missing value does.
  if (director == nullptr) {
    director = fact(info_dict, base::INFO_DIRECTOR);
  }
  if (is_present(director)) {
    lines.push_back("👤 کارگردان: " + store::text_of(*director));
  }
  if (is_non_empty(&summary)) {
    lines.push_back(std::string(SUMMARY_LABEL) + store::text_of(summary));
  }
  lines.emplace_back();
  lines.emplace_back(SEPARATOR_LINE);
  // A link block needs both its switch on and a link to show; an emptied link hides the heading
  // too.
  if (links.show_telegram_link && !links.telegram_channel_link.empty()) {
    lines.emplace_back();
    lines.emplace_back("📣 عضویت در کانال تلگرام:");
    lines.push_back(links.telegram_channel_link);
  }
  if (links.show_whatsapp_link && !links.whatsapp_group_link.empty()) {
    lines.emplace_back();
    lines.emplace_back("✅ لینک عضویت در گروه واتساپ:");
    lines.push_back(links.whatsapp_group_link);
  }
  lines.emplace_back();
  lines.emplace_back("🍿𝐋𝐮𝐦𝐨𝐫𝐚-𝐌𝐨𝐯𝐢𝐞🎥");
  lines.emplace_back("@LumoraMovie");
  lines.emplace_back();
  lines.push_back(hashtag_line(info_dict, media_type, mode));
  return joined_lines(lines);
}

std::string format_last_movie_for_social(const std::optional<Json>& last_movie_info,
                                         const ChannelLinks& links,
                                         std::string_view status_message) {
  // Declared before the lambda because member() returns references to it for absent keys, and
  // those must stay valid through the call below.
  const Json no_record;
  const Json& record = last_movie_info ? *last_movie_info : no_record;
  // The spelled-out return type makes this hand back a reference into the record; a deduced type
  // would copy whole members such as the credits.
  const auto member = [&](std::string_view key) -> const Json& {
    const Json* value = store::find_member(record, key);
    return value ? *value : no_record;
  };
  const Json& media_type = member("media_type");
  // A media type that is absent or not text counts as "movie". Otherwise the view points at the
  // text inside the record, which outlives the call.
  return format_movie_info_for_social(
      member("info_dict"), member("summary"), member("credits_data"),
      media_type.is_string() ? media_type.get_ref<const std::string&>() : std::string_view("movie"),
      status_message, last_movie_info, links);
}

}  // namespace reelnest::sharing
