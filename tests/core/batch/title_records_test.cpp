/*
 * Checks the two JSON records made from a title's data: a flat table of labelled facts, and the
 * record of the last title, which wraps that table together with fields of the title itself. The
 * data comes from fixture files or short literals, goes through make_info_dict and then
 * make_last_movie_info, and attach_first_poster extends the finished record. The order of members
 * is compared as well as their values, so moving a field fails a test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/utf8_path.h"
#include "core/batch/fact_table.h"
#include "core/batch/last_title_record.h"
#include "core/store/json_text.h"
#include "support/fake_http_server.h"
#include "support/test_app.h"

namespace reelnest::batch {
namespace {

namespace fs = std::filesystem;
using store::Json;

// One string lets a single comparison cover order, value types and number formatting.
std::string one_line(const Json& value) {
  return store::to_json_text(value, store::JsonLayout::one_line);
}

// Lists the keys in the order the record stores them.
std::vector<std::string> keys_of(const Json& record) {
  std::vector<std::string> keys;
  for (const auto& member : record.items()) {
    keys.push_back(member.key());
  }
  return keys;
}

TEST(InfoDict, TitleFactsInTableOrderWithTheirOwnTypes) {
  // Numbers stay JSON numbers, as in 148 for the running time, while lists become one string
  // joined with a comma and a blank. The facts with no value at the end still have their labels.
  EXPECT_EQ(
      one_line(make_info_dict(test::fixture_json("batch/inception.json"))),
      R"({"عنوان": "تلقین", "امتیاز IMDb": 8.369, "تعداد رأیها": 37652, )"
      R"("ژانر": "اکشن, علمی‌تخیلی, ماجراجویی", "زبان": "en", )"
      R"("کشور": "United Kingdom, United States of America", "سال": "2010", )"
      R"("بودجه": 160000000, "درآمد": 839030630, "کارگردان": "کریستوفر نولان", )"
      R"("بازیگران": "لئوناردو دی‌کاپریو, جوزف گوردون-لویت, کن واتانابه, تام هاردی, الیوت پیج", )"
      R"("شرکت سازنده": "Legendary Pictures, Syncopy, Warner Bros. Pictures", "زمان": 148, )"
      R"("رده سنی": "-", "فروش جهانی": "-", "فروش هفتگی": "-"})");
}

TEST(InfoDict, MissingFactsAreDashes) {
  // A missing key and an empty list both give a dash, but a key that is present with null stays
  // null, as the vote count shows.
  const Json info_dict = make_info_dict(store::parse_json(R"({"title_fa": "بریکینگ بد",
      "rating": 8.4, "genres": [], "runtime": "-", "vote_count": null})"));
  EXPECT_EQ(one_line(info_dict),
            R"({"عنوان": "بریکینگ بد", "امتیاز IMDb": 8.4, "تعداد رأیها": null, "ژانر": "-", )"
            R"("زبان": "-", "کشور": "-", "سال": "-", "بودجه": "-", "درآمد": "-", )"
            R"("کارگردان": "-", "بازیگران": "-", "شرکت سازنده": "-", "زمان": "-", )"
            R"("رده سنی": "-", "فروش جهانی": "-", "فروش هفتگی": "-"})");
  // An array or null in place of an object is no error: the table still has its 16 labels, each
  // with a dash.
  for (const char* record : {"{}", "[]", "null"}) {
    const Json empty = make_info_dict(store::parse_json(record));
    EXPECT_EQ(empty.size(), 16u) << record;
    for (const auto& [label, value] : empty.items()) {
      EXPECT_EQ(value, "-") << record << " " << label;
    }
  }
  EXPECT_EQ(make_info_dict(store::parse_json(R"({"genres": ["اکشن", "درام"]})"))[base::INFO_GENRE],
            "اکشن, درام");
}

TEST(LastMovieInfo, FilmRecordHasExactlyItsFields) {
  const Json title = test::fixture_json("batch/inception.json");
  const Json info_dict = make_info_dict(title);
  const Json record = make_last_movie_info(title, info_dict, "sub");
  EXPECT_EQ(keys_of(record),
            (std::vector<std::string>{"info_dict", "summary", "credits_data", "media_type", "mode",
                                      "number_of_seasons", "title_en"}));
  EXPECT_EQ(record["info_dict"], info_dict);
  EXPECT_EQ(record["summary"], title["overview"]);
  EXPECT_EQ(record["credits_data"], title["credits_data"]);
  EXPECT_EQ(record["media_type"], "movie");
  EXPECT_EQ(record["mode"], "sub");
  // The key is present and holds JSON null; a film does not leave it out.
  EXPECT_EQ(record["number_of_seasons"], nullptr);
  EXPECT_EQ(record["title_en"], "Inception");
}

TEST(LastMovieInfo, SeriesKeepsItsSeasonCountAndDefaultsFillGaps) {
  const Json series = test::fixture_json("batch/breaking_bad.json");
  EXPECT_EQ(make_last_movie_info(series, make_info_dict(series), "dub")["number_of_seasons"], 5);
  // With an empty title the mode still comes from the argument, the media type falls back to movie
  // and the English title to an empty string, while the other fields are null.
  const Json bare = make_last_movie_info(Json::object(), make_info_dict(Json::object()), "dub");
  EXPECT_EQ(one_line(bare),
            std::string(R"({"info_dict": )") + one_line(make_info_dict(Json::object())) +
                R"(, "summary": null, "credits_data": null, "media_type": "movie", "mode": "dub", )"
                R"("number_of_seasons": null, "title_en": ""})");
}

TEST(LastMovieInfo, FirstPosterIsAttachedAtTheEnd) {
  const Json title = test::fixture_json("batch/inception.json");
  // Not const, because the poster fields are added to this record in place.
  Json record = make_last_movie_info(title, make_info_dict(title), "sub");
  attach_first_poster(record, base::path_from_utf8("/films/Inception - تلقین/Inception_1.jpg"),
                      base::path_from_utf8("/films/Inception - تلقین"));
  const auto keys = keys_of(record);
  // Seven fields plus the two new ones make 9. The assertion ends the test before keys[7] and
  // keys[8] could be read out of range.
  ASSERT_EQ(keys.size(), 9u);
  EXPECT_EQ(keys[7], "poster_path");
  EXPECT_EQ(keys[8], "poster_folder");
  EXPECT_EQ(record["poster_path"], "/films/Inception - تلقین/Inception_1.jpg");
  EXPECT_EQ(record["poster_folder"], "/films/Inception - تلقین");
}

}  // namespace
}  // namespace reelnest::batch
