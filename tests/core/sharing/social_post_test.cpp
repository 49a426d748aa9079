/*
 * Checks the text of the social media post made for a title, line by line and as a whole. Whole
 * posts are built from fixture titles through the same record a batch run keeps, then compared
 * with the full expected text. The narrower tests put a few facts and credits into a minimal post
 * and look at one line, found by its leading emoji or by being last. Together they fix which
 * source wins for each fact, when a line is left out and how hashtags are chosen.
 */
#include "core/sharing/social_post.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/batch/fact_table.h"
#include "core/batch/last_title_record.h"
#include "support/fake_http_server.h"
#include "support/test_app.h"

namespace reelnest::sharing {
namespace {

namespace fs = std::filesystem;
using store::Json;

constexpr const char* TELEGRAM = "https://reelnest.example/telegram";
constexpr const char* WHATS_APP = "https://reelnest.example/whatsapp";

// The record a batch run keeps after building `title` in `mode`.
Json built(const Json& title, std::string_view mode) {
  // The facts are derived from the same title that goes into the record, so the two agree until a
  // test edits the result.
  return batch::make_last_movie_info(title, batch::make_info_dict(title), mode);
}

// The switches and the link texts are independent: a switch may be on while its link is empty,
// which is how one case below gets a post without the Telegram block.
ChannelLinks links(bool show_telegram, bool show_whatsapp, std::string telegram = TELEGRAM) {
  return {std::move(telegram), WHATS_APP, show_telegram, show_whatsapp};
}

std::string joined(std::initializer_list<std::string_view> lines) {
  std::string text;
  bool first = true;
  for (const std::string_view line : lines) {
    // A flag is used because testing for empty text would lose the line break after an empty first
    // line.
    if (!first) {
      text += '\n';
    }
    first = false;
    text += line;
  }
  return text;
}

// A final line break adds no extra entry, and empty text gives an empty list, so calling back() on
// the result needs a post with some text.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The line of `post` that starts with `prefix`, or "(none)".
std::string line_starting(const std::string& post, std::string_view prefix) {
  for (const std::string& line : lines_of(post)) {
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test.
    if (line.rfind(prefix, 0) == 0) {
      return line;
    }
  }
  return "(none)";
}

// One row of the whole-text table. An absent last_movie_info stands for no title built yet, and an
// empty status adds no line, while any other status goes first, followed by an empty line.
struct PostCase {
  const char* name;
  std::optional<Json> last_movie_info;
  ChannelLinks links;
  const char* status;
  std::string expected;
};

TEST(SocialPost, WholeTextsForRealisticTitles) {
  // The empty mode removes both the type line and its hashtag; the edits below then take away the
  // season count, the credits and the language.
  Json series_without_seasons = built(test::fixture_json("batch/breaking_bad.json"), "");
  series_without_seasons["number_of_seasons"] = nullptr;
  // Without a cast in the credits, the actors come from the facts with their plain commas, where
  // the other series case joins credited names with the Persian comma.
  series_without_seasons["credits_data"] = Json::object();
  // The uneven spacing around the commas is deliberate input: the genre line shows it unchanged,
  // while the hashtags are trimmed and stop after three genres, dropping the fourth.
  series_without_seasons["info_dict"][base::INFO_GENRE] = "اکشن و ماجراجویی, درام ,جنایی, رمزآلود";
  series_without_seasons["info_dict"][base::INFO_RATING] = 7;
  series_without_seasons["info_dict"][base::INFO_LANGUAGE] = "-";

  // The info is not empty, so a post is still built: the title falls back to a placeholder, the
  // empty year and zero rating lose their lines, yet the summary "-" is shown as it stands.
  const Json missing_facts = store::parse_json(R"({"info_dict": {"سال": "", "امتیاز IMDb": 0},
      "summary": "-", "credits_data": null, "media_type": "movie", "mode": "sub",
      "number_of_seasons": null, "title_en": ""})");

  // The year hashtag uses the word for film even for a series, as both Breaking Bad cases show. In
  // the last three cases the error text is the entire post, and the status given with the empty
  // info does not appear.
  const PostCase cases[] = {
      {"film", built(test::fixture_json("batch/inception.json"), "sub"), links(true, true), "",
       joined({"فیلم *تلقین*",
               "🇬🇧 Inception",
               "🔰 ژانر: اکشن, علمی‌تخیلی, ماجراجویی",
               "🗓 سال تولید: 2010",
               "🌐 زبان: en",
               "🌍 کشور سازنده: United Kingdom, United States of America",
               "⭐ امتیاز IMDb: 8.4/10",
               "🎙️ نوع: زیرنویس فارسی",
               "👥 بازیگران: لئوناردو دی‌کاپریو، جوزف "
               "گوردون-لویت، "
               "کن "
               "واتانابه",
               "👤 کارگردان: کریستوفر نولان",
               "📄 خلاصه داستان: کاب دزدی ماهر است که اسرار را از اعماق ناخودآگاه افراد در حالت "
               "رؤیا می‌دزدد.",
               "",
               "━━━━━━━━━━━━━━",
               "",
               "📣 عضویت در کانال تلگرام:",
               TELEGRAM,
               "",
               "✅ لینک عضویت در گروه واتساپ:",
               WHATS_APP,
               "",
               "🍿𝐋𝐮𝐦𝐨𝐫𝐚-𝐌𝐨𝐯𝐢𝐞🎥",
               "@LumoraMovie",
               "",
               "#زیرنویس #en #اکشن #علمی‌تخیلی #ماجراجویی #فیلم "
               "#LumoraMovie "
               "#فیلم2010"})},
      {"series with a season count and a status line",
       built(test::fixture_json("batch/breaking_bad.json"), "dub"), links(true, false),
       "🆕 قسمت جدید",
       joined({"🆕 قسمت جدید",
               "",
               "سریال *بریکینگ بد* (5 فصل)",
               "🇬🇧 Breaking Bad",
               "🔰 ژانر: درام, جنایی",
               "🗓 سال تولید: 2008",
               "🌐 زبان: en",
               "🌍 کشور سازنده: United States of America",
               "⭐ امتیاز IMDb: 8.9/10",
               "🎙️ نوع: دوبله فارسی",
               "👥 بازیگران: برایان کرانستون، آرون پال، آنا گان",
               "📄 خلاصه داستان: معلم شیمی دبیرستانی که به سرطان مبتلا شده، برای تأمین آینده "
               "خانواده‌اش به ساخت مواد مخدر روی می‌آورد.",
               "",
               "━━━━━━━━━━━━━━",
               "",
               "📣 عضویت در کانال تلگرام:",
               TELEGRAM,
               "",
               "🍿𝐋𝐮𝐦𝐨𝐫𝐚-𝐌𝐨𝐯𝐢𝐞🎥",
               "@LumoraMovie",
               "",
               "#دوبله #en #درام #جنایی #سریال #LumoraMovie #فیلم2008"})},
      {"series without a season count, credits or mode", series_without_seasons,
       links(true, true, ""), "",
       joined({"سریال *بریکینگ بد*", "🇬🇧 Breaking Bad",
               "🔰 ژانر: اکشن و ماجراجویی, درام ,جنایی, رمزآلود", "🗓 سال تولید: 2008",
               "🌍 کشور سازنده: United States of America", "⭐ امتیاز IMDb: 7.0/10",
               "👥 بازیگران: برایان کرانستون, آرون پال, آنا گان",
               "📄 خلاصه داستان: معلم شیمی دبیرستانی که به سرطان مبتلا شده، برای تأمین آینده "
               "خانواده‌اش به ساخت مواد مخدر روی می‌آورد.",
               "", "━━━━━━━━━━━━━━", "", "✅ لینک عضویت در گروه واتساپ:", WHATS_APP, "",
               "🍿𝐋𝐮𝐦𝐨𝐫𝐚-𝐌𝐨𝐯𝐢𝐞🎥", "@LumoraMovie", "",
               "#اکشن و ماجراجویی #درام #جنایی #سریال #LumoraMovie #فیلم2008"})},
      {"missing facts, both links off", missing_facts, links(false, false), "",
       joined({"فیلم *نامشخص*", "🎙️ نوع: زیرنویس فارسی", "📄 خلاصه داستان: -",
               "", "━━━━━━━━━━━━━━", "", "🍿𝐋𝐮𝐦𝐨𝐫𝐚-𝐌𝐨𝐯𝐢𝐞🎥",
               "@LumoraMovie", "", "#زیرنویس #فیلم #LumoraMovie"})},
      {"empty info", store::parse_json(R"({"info_dict": {}, "title_en": "Inception"})"),
       links(true, true), "🆕", "❌ اطلاعات فیلم در دسترس نیست"},
      {"no info member", store::parse_json(R"({"summary": "x"})"), links(true, true), "",
       "❌ اطلاعات فیلم در دسترس نیست"},
      {"no title built yet", std::nullopt, links(true, true), "", "❌ اطلاعات فیلم در دسترس نیست"},
  };
  for (const PostCase& c : cases) {
    EXPECT_EQ(format_last_movie_for_social(c.last_movie_info, c.links, c.status), c.expected)
        << c.name;
  }
}

TEST(SocialPost, FactsWithoutARecordOfTheLastTitle) {
  // The title's own asterisks are not escaped, so wrapping it in bold markers gives "**Bold* #1*".
  // The year is a number here and is printed just like one stored as text.
  const Json info_dict = store::parse_json(R"({"عنوان": "*Bold* #1", "سال": 1999})");
  EXPECT_EQ(format_movie_info_for_social(info_dict, nullptr, nullptr, "tv", "", std::nullopt,
                                         links(false, false)),
            joined({"سریال **Bold* #1*", "🗓 سال تولید: 1999", "", "━━━━━━━━━━━━━━", "",
                    "🍿𝐋𝐮𝐦𝐨𝐫𝐚-𝐌𝐨𝐯𝐢𝐞🎥", "@LumoraMovie", "",
                    "#سریال #LumoraMovie #فیلم1999"}));
}

// Starts from a title alone, and facts add to it or replace it. With the mode empty and both links
// off, whatever else appears in the post comes from the caller's facts or credits.
std::string post_with(const Json& facts, const Json& credits = nullptr) {
  Json info_dict = store::parse_json(R"({"عنوان": "تلقین"})");
  info_dict.update(facts);
  return format_movie_info_for_social(info_dict, nullptr, credits, "movie", "", std::nullopt,
                                      links(false, false));
}

// Numbers and text that reads as a number, even with spaces around it, get one decimal and "/10".
// Other text is shown unchanged, so "8.5/10" gains no second "/10". Zero, "-", empty text and null
// drop the line. The 7.85 case gives 7.8 because the nearest double lies slightly below 7.85.
TEST(SocialPost, RatingWithOneDecimalWhenItReadsAsANumber) {
  const std::pair<const char*, std::string_view> cases[] = {
      {"7", "⭐ امتیاز IMDb: 7.0/10"},
      {"7.345", "⭐ امتیاز IMDb: 7.3/10"},
      {"7.85", "⭐ امتیاز IMDb: 7.8/10"},
      {"\"8.5\"", "⭐ امتیاز IMDb: 8.5/10"},
      {"\" 6 \"", "⭐ امتیاز IMDb: 6.0/10"},
      {"\"N/A\"", "⭐ امتیاز IMDb: N/A"},
      {"\"8.5/10\"", "⭐ امتیاز IMDb: 8.5/10"},
      {"0", "(none)"},
      {"0.0", "(none)"},
      {"\"-\"", "(none)"},
      {"\"\"", "(none)"},
      {"null", "(none)"},
  };
  for (const auto& [rating, line] : cases) {
    const std::string post = post_with({{base::INFO_RATING, store::parse_json(rating)}});
    EXPECT_EQ(line_starting(post, "⭐"), line) << rating;
  }
}

// With with_names off, the members lack the name key altogether, which differs from having an
// empty name.
Json cast_of(int count, bool with_names = true) {
  Json cast = Json::array();
  for (int i = 1; i <= count; ++i) {
    Json member = {{"id", i}, {"profile_path", "/p" + std::to_string(i) + ".jpg"}};
    if (with_names) {
      member["name"] = "بازیگر " + std::to_string(i);
    }
    cast.push_back(member);
  }
  return Json{{"cast", cast}};
}

std::string names(int first, int last) {
  std::string joined_names;
  for (int i = first; i <= last; ++i) {
    // The inner parentheses are needed: they make a std::string first, since two plain character
    // pointers cannot be added.
    joined_names += (i == first ? "" : "، ") + ("بازیگر " + std::to_string(i));
  }
  return joined_names;
}

// A cast that is not empty wins over the actors fact, even when nobody in it has a name: two
// nameless members leave just the separator. Fifteen names are the limit, and the trailing mark
// appears only when more exist, so 20 members get it and 15 do not.
TEST(SocialPost, CastFromTheCreditsOrTheFacts) {
  const Json actors = {{base::INFO_ACTORS, "الف, ب"}};
  const std::tuple<const char*, Json, Json, std::string> cases[] = {
      {"twenty", actors, cast_of(20), "👥 بازیگران: " + names(1, 15) + " و..."},
      {"fifteen", actors, cast_of(15), "👥 بازیگران: " + names(1, 15)},
      {"two", actors, cast_of(2), "👥 بازیگران: " + names(1, 2)},
      {"nameless", actors, cast_of(2, false), "👥 بازیگران: ، "},
      {"empty cast", actors, Json{{"cast", Json::array()}}, "👥 بازیگران: الف, ب"},
      {"no cast member", actors, Json{{"crew", Json::array()}}, "👥 بازیگران: الف, ب"},
      {"no credits", actors, nullptr, "👥 بازیگران: الف, ب"},
      {"empty cast, no actors",
       {{base::INFO_ACTORS, "-"}},
       Json{{"cast", Json::array()}},
       "(none)"},
  };
  for (const auto& [name, facts, credits, line] : cases) {
    EXPECT_EQ(line_starting(post_with(facts, credits), "👥"), line) << name;
  }
}

// The first crew entry whose job is exactly "Director" decides. If it has no name, the post
// returns to the director fact and does not try the next director. A named one replaces the fact,
// or supplies the line when there is no fact.
TEST(SocialPost, OnlyTheFirstCrewDirector) {
  const Json facts = {{base::INFO_DIRECTOR, "لانا واچوفسکی, لیلی واچوفسکی"}};
  const auto crew = [](const char* json) { return Json{{"crew", store::parse_json(json)}}; };
  const std::tuple<const char*, Json, Json, std::string_view> cases[] = {
      {"two directors", facts, crew(R"([{"job": "Producer", "name": "جوئل سیلور"},
                {"job": "Director", "name": "لانا واچوفسکی"},
                {"job": "Director", "name": "لیلی واچوفسکی"}])"),
       "👤 کارگردان: لانا واچوفسکی"},
      {"nameless director keeps the facts", facts,
       crew(R"([{"job": "Director"}, {"job": "Director", "name": "لیلی واچوفسکی"}])"),
       "👤 کارگردان: لانا واچوفسکی, لیلی واچوفسکی"},
      {"job compared exactly", facts, crew(R"([{"job": "director", "name": "x"}])"),
       "👤 کارگردان: لانا واچوفسکی, لیلی واچوفسکی"},
      {"no director fact", Json::object(), crew(R"([{"job": "Director", "name": "نولان"}])"),
       "👤 کارگردان: نولان"},
      {"none at all", {{base::INFO_DIRECTOR, "-"}}, crew("[]"), "(none)"},
  };
  for (const auto& [name, director_facts, credits, line] : cases) {
    EXPECT_EQ(line_starting(post_with(director_facts, credits), "👤"), line) << name;
  }
}

// The order is language, up to three genres, kind, channel and year. Genres split at commas with
// or without a space after them, and spaces inside a genre stay in its hashtag. A "-" or an empty
// value yields no hashtag.
TEST(SocialPost, HashtagsFromModeLanguageGenresKindAndYear) {
  const std::tuple<const char*, Json, std::string_view> cases[] = {
      {"four genres",
       {{base::INFO_GENRE,
         "اکشن و ماجراجویی, علمی‌تخیلی و فانتزی,درام, "
         "جنایی"},
        {base::INFO_LANGUAGE, "fa"}},
       "#fa #اکشن و ماجراجویی #علمی‌تخیلی و فانتزی #درام "
       "#فیلم "
       "#LumoraMovie"},
      {"year and dashes",
       {{base::INFO_GENRE, "-"}, {base::INFO_LANGUAGE, "-"}, {base::INFO_YEAR, "2010"}},
       "#فیلم #LumoraMovie #فیلم2010"},
      {"empty year", {{base::INFO_YEAR, ""}}, "#فیلم #LumoraMovie"},
  };
  for (const auto& [name, facts, line] : cases) {
    // Relies on the hashtags being the last line of the post.
    EXPECT_EQ(lines_of(post_with(facts)).back(), line) << name;
  }
}

}  // namespace
}  // namespace reelnest::sharing
