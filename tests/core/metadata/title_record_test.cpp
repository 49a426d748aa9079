/*
 * Checks the functions that turn parsed TMDB answers into the values of a record, without a
 * server, cache or log. Small JSON literals go straight in, first to the helpers for genres,
 * posters and trailers, then to the assembly of a whole record and the choice of the Persian
 * title. Much of the weight lies on odd input: a missing, blank or wrongly typed value must lead
 * to a default or be skipped, not raise an error.
 */
#include "core/metadata/title_record.h"

#include <gtest/gtest.h>

#include "core/metadata/genre_translate.h"

namespace reelnest::metadata {
namespace {

using store::Json;

constexpr const char* IMAGES = "http://127.0.0.1:9";

std::string poster(const std::string& file) {
  return std::string(IMAGES) + "/t/p/w500" + file;
}

// Tags each image "en", even in the Persian list and among backdrops. The order the tests expect
// therefore comes from which argument or member holds the image, not from its language tag.
Json posters(std::initializer_list<const char*> files) {
  Json list = Json::array();
  for (const char* file : files) {
    list.push_back({{"file_path", file}, {"iso_639_1", "en"}});
  }
  return list;
}

TEST(GenreTranslate, MapsExactNamesAndKeepsOthersInEnglish) {
  // The escape stands for a zero-width non-joiner, which cannot be seen in an editor but is part
  // of the string compared.
  EXPECT_EQ(translate_genre("Science Fiction"), "علمی\u200cتخیلی");
  EXPECT_EQ(translate_genre("Sci-Fi & Fantasy"), "علمی\u200cتخیلی و فانتزی");
  EXPECT_EQ(translate_genre("Documentary & History"), "مستند و تاریخی");
  EXPECT_EQ(translate_genre("action"), "action");
  EXPECT_EQ(translate_genre("Soap"), "Soap");
}

TEST(PosterLinks, PersianFirstWithoutRepeatingThemThenBackdrops) {
  const Json persian{{"posters", posters({"/fa.jpg", "/both.jpg"})}};
  const Json images{{"posters", posters({"/en.jpg", "/both.jpg", "/en.jpg"})},
                    {"backdrops", posters({"/b1.jpg"})}};
  // A poster that repeats a Persian one is dropped, so /both.jpg appears once. Repeats within the
  // second list stay, so /en.jpg appears twice. The backdrop is left out because there are
  // posters.
  EXPECT_EQ(poster_links(persian, images, IMAGES),
            (std::vector<std::string>{poster("/fa.jpg"), poster("/both.jpg"), poster("/en.jpg"),
                                      poster("/en.jpg")}));

  const Json backdrops_only{{"posters", Json::array()},
                            {"backdrops", posters({"/b1.jpg", "/b2.jpg", "/b3.jpg", "/b4.jpg"})}};
  EXPECT_EQ(poster_links(Json(), backdrops_only, IMAGES),
            (std::vector<std::string>{poster("/b1.jpg"), poster("/b2.jpg"), poster("/b3.jpg")}));
  EXPECT_TRUE(poster_links(Json(), Json::array(), IMAGES).empty());
  // An entry with a null path and one that is a bare number are both passed over without an
  // exception.
  EXPECT_EQ(poster_links(Json(), Json{{"posters", {{{"file_path", nullptr}}, 7}}}, IMAGES).size(),
            0u);
}

TEST(TrailerLinks, KeepsEveryYouTubeVideoInOrderAndEncodesItsKey) {
  // The site must be exactly "YouTube", so the lowercase entry goes, as does the one without a
  // key. The type does not matter: the clip stays. Line breaks, "=" and ":" in a key are
  // percent-encoded, so a link cannot spread over two lines.
  const Json videos{{"results",
                     {{{"site", "YouTube"}, {"key", "clip1"}, {"type", "Clip"}},
                      {{"site", "Vimeo"}, {"key", "999"}, {"type", "Trailer"}},
                      {{"site", "youtube"}, {"key", "lower"}},
                      {{"site", "YouTube"}, {"key", "a\r\nURL=file:x"}},
                      {{"site", "YouTube"}},
                      {{"site", "YouTube"}, {"key", "trailer2"}, {"type", "Trailer"}}}}};
  const std::string watch(YOUTUBE_WATCH_URL);
  EXPECT_EQ(trailer_links(videos),
            (std::vector<std::string>{watch + "clip1", watch + "a%0D%0AURL%3Dfile%3Ax",
                                      watch + "trailer2"}));
}

// Sets the summary and the Persian title to fixed text, since they reach the assembly ready-made;
// the tests vary the details, the credits and the media type.
TitleParts parts_with(Json details_en, Json credits = Json::object(), std::string media = "movie") {
  TitleParts parts;
  parts.media_type = std::move(media);
  parts.details_en = std::move(details_en);
  parts.credits = std::move(credits);
  parts.overview = "خلاصه";
  parts.title_fa = "عنوان";
  return parts;
}

TEST(AssembleTitleInfo, AnswersOfUnexpectedShapesTakeTheDefaults) {
  const Json shapes[] = {
      Json::array(),
      Json(),
      Json("text"),
      Json{{"title", nullptr},
           {"genres", {{"name", "Drama"}}},
           {"release_date", 1999},
           {"vote_average", "7.5"},
           {"production_countries", "US"},
           {"original_language", 5},
           {"budget", nullptr}},
  };
  for (const Json& details : shapes) {
    const TitleInfo record = assemble_title_info(parts_with(details, Json::array()));
    EXPECT_EQ(record["title_en"], "Unknown") << details;
    EXPECT_EQ(record["genres"], Json::array()) << details;
    EXPECT_EQ(record["release_year"], "") << details;
    EXPECT_EQ(record["rating"], 0) << details;
    EXPECT_EQ(record["country"], "-") << details;
    EXPECT_EQ(record["language"], "-") << details;
    EXPECT_EQ(record["budget"], "-") << details;
    EXPECT_EQ(record["director"], "-") << details;
    EXPECT_EQ(record["actors"], "-") << details;
    // The credits are passed on unchanged even when they have the wrong shape, while director and
    // actors fall back to "-".
    EXPECT_EQ(record["credits_data"], Json::array()) << details;
  }
}

TEST(AssembleTitleInfo, PeopleAndNamesFromCredits) {
  const Json credits{{"cast",
                      {{{"name", "A"}},
                       {{"name", "B"}},
                       {{"id", 3}},
                       {{"name", "D"}},
                       {{"name", "E"}},
                       {{"name", "F"}}}},
                     {"crew",
                      {{{"name", "X"}, {"job", "Director"}},
                       {{"name", "Y"}, {"job", "Director of Photography"}},
                       {{"name", "Z"}, {"job", "Director"}}}}};
  const TitleInfo record = assemble_title_info(
      parts_with({{"name", "Series"}, {"first_air_date", "2008-01-20"}, {"number_of_seasons", 0}},
                 credits, "tv"));

  EXPECT_EQ(record["title_en"], "Series");
  EXPECT_EQ(record["release_year"], "2008");
  // The job must equal "Director", so the director of photography is not listed.
  EXPECT_EQ(record["director"], "X, Z");
  EXPECT_EQ(record["actors"], "A, B, D, E") << "the first five entries, one without a name";
  // A count of 0 becomes null, but the member itself stays, which keeps the record at 20 members.
  EXPECT_TRUE(record["number_of_seasons"].is_null());
  EXPECT_EQ(record.size(), 20u);
}

TEST(PersianTitle, BlankTitlesCountAsMissing) {
  EXPECT_EQ(persian_title(Json{{"title", "ماتریکس"}}), "ماتریکس");
  EXPECT_EQ(persian_title(Json{{"name", "بریکینگ بد"}}), "بریکینگ بد");
  EXPECT_FALSE(persian_title(Json{{"title", " \t "}}).has_value());
  // A title that is present but blank ends the search: the name is not tried in its place.
  EXPECT_FALSE(persian_title(Json{{"title", ""}, {"name", "x"}}).has_value());
  EXPECT_FALSE(persian_title(Json::array()).has_value());
}

}  // namespace
}  // namespace reelnest::metadata
