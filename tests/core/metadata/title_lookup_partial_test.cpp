/*
 * Runs the title lookup against a fake server that stands in for TMDB and the translator, and
 * checks what it does when an answer or a cached entry cannot be used as it is. A test overrides
 * some of the fixture's routes or plants a cache entry, calls look_up, then compares four traces:
 * the returned record or exception, the log messages, the in-memory memo and the cache file. A
 * failed lookup must leave neither a memo entry nor a file behind, while a partial one returns a
 * record that is likewise not stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/metadata/metadata_cache.h"
#include "lookup_test_support.h"

// Answers that make no record, cached entries that are no record, and records built while a
// part of them could not be had.
namespace reelnest::metadata {
namespace {

using store::Json;

constexpr const char* GOONIES = "tt0089218";  // translated: no Persian summary
constexpr const char* MATRIX = "tt0133093";   // Persian posters

Json fixture(const std::string& relative) {
  return store::parse_json(test::fixture_bytes(relative));
}

// Looks only for the file, not at what is in it. Films and series share the "movie_info_" prefix,
// so the same check serves tt0903747.
bool cached(const LookupFixture& f, const std::string& imdb_id) {
  return std::filesystem::exists(get_cache_path(f.app.context(), "movie_info_" + imdb_id));
}

TEST(TitleLookupPartial, DetailsWithoutTheTitlesIdOrAnyNameAreAFailedLookup) {
  // The name has to go from both languages to make the lookup fail: with a title left in either
  // one there is still a record, as ATitleNamedInOneLanguageOnlyIsARecord shows for the Persian
  // one.
  Json nameless = fixture("tmdb/tt0133093/details_en.json");
  nameless.erase("title");
  Json nameless_fa = fixture("tmdb/tt0133093/details_fa.json");
  nameless_fa.erase("title");
  Json without_id = fixture("tmdb/tt0133093/details_fa.json");
  without_id.erase("id");
  const std::string error_object =
      R"({"success": false, "status_code": 34, "status_message": "The resource you requested could not be found."})";
  const struct {
    const char* name;
    std::string english;  // empty: the fixture's
    std::string persian;
    const char* detail;  // in the failure's text
  } cases[] = {
      {"English details are empty", "{}", "", "no id"},
      {"English details are TMDB's error object", error_object, "", "status_code 34"},
      {"Persian details are TMDB's error object", "", error_object, "no id"},
      {"Persian details lack the id", "", without_id.dump(), "no id"},
      {"no name in either language", nameless.dump(), nameless_fa.dump(), "no title"},
      {"English details with a blank title", R"({"id": 603, "title": "  "})", nameless_fa.dump(),
       "no title"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LookupFixture f;
    if (!c.english.empty()) {
      f.fake.server().serve("/3/movie/603", answer(c.english), {{"language", "en"}});
    }
    if (!c.persian.empty()) {
      f.fake.server().serve("/3/movie/603", answer(c.persian), {{"language", "fa"}});
    }

    EXPECT_THROW(f.look_up(MATRIX), std::runtime_error);

    const auto errors = f.messages_with("خطای غیرمنتظره در دریافت اطلاعات فیلم tt0133093: ");
    // Stops the case here unless there is exactly one such message, because the next line reads
    // errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.detail), std::string::npos) << errors[0];
    // A failure is not remembered, unlike an unknown code, so a later lookup is free to ask again.
    EXPECT_EQ(f.memo.size(), 0u);
    EXPECT_FALSE(cached(f, MATRIX));
  }
}

TEST(TitleLookupPartial, ASeasonCountPastAnySeriesIsAFailedLookup) {
  const struct {
    const char* seasons;
    bool record;
  } cases[] = {{"2147483649", false},
               {"18446744073709551615", false},
               {"-3", false},
               {"201", false},
               {"200", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seasons);
    LookupFixture f;
    // Both languages get the same count, so the outcome does not depend on which of the two
    // answers the lookup reads it from.
    for (const char* language : {"en", "fa"}) {
      Json details = fixture(std::string("tmdb/tt0903747/details_") + language + ".json");
      details["number_of_seasons"] = Json::parse(c.seasons);
      f.fake.server().serve("/3/tv/1396", answer(details.dump()), {{"language", language}});
    }
    if (c.record) {
      EXPECT_EQ((*f.look_up("tt0903747"))["number_of_seasons"], 200);
      continue;
    }
    EXPECT_THROW(f.look_up("tt0903747"), std::runtime_error);
    const auto errors = f.messages_with("خطای غیرمنتظره در دریافت اطلاعات فیلم tt0903747: ");
    ASSERT_EQ(errors.size(), 1u);
    // The negative count is refused with this same text, so the message covers both ends of the
    // range.
    EXPECT_NE(errors[0].find("no series has more than 200"), std::string::npos) << errors[0];
    EXPECT_FALSE(cached(f, "tt0903747"));
  }
}

TEST(TitleLookupPartial, ATitleNamedInOneLanguageOnlyIsARecord) {
  LookupFixture f;
  Json english = fixture("tmdb/tt0133093/details_en.json");
  english.erase("title");
  f.fake.server().serve("/3/movie/603", answer(english.dump()), {{"language", "en"}});

  const LookupResult record = f.look_up(MATRIX);

  ASSERT_NE(record, nullptr);
  // The missing English title becomes the fixed word "Unknown"; the Persian title is not copied
  // into it. The record still counts as complete and is cached.
  EXPECT_EQ((*record)["title_en"], "Unknown");
  EXPECT_EQ((*record)["title_fa"], "ماتریکس");
  EXPECT_TRUE(cached(f, MATRIX));
}

TEST(TitleLookupPartial, ACachedEntryThatIsNoCompleteRecordIsFetchedAgain) {
  LookupFixture f;
  const LookupResult full = f.look_up(MATRIX);
  ASSERT_NE(full, nullptr);
  // Each of these copies differs from the valid record in one respect, so a rejection can only
  // come from that one: a missing member, a blank title, a series without number_of_seasons, or a
  // rating held as text instead of a number.
  Json without_overview = *full;
  without_overview.erase("overview");
  Json blank_title = *full;
  blank_title["title_fa"] = " ";
  Json series_without_seasons = *full;
  series_without_seasons["media_type"] = "tv";
  Json text_rating = *full;
  text_rating["rating"] = "8.2";
  const Json junk[] = {
      Json{{"title_en", "Junk"}}, Json::object(), Json::array(),          Json("text"),
      without_overview,           blank_title,    series_without_seasons, text_rating,
  };
  for (const Json& data : junk) {
    SCOPED_TRACE(data.dump().substr(0, 80));
    save_to_cache(f.app.context(), std::string("movie_info_") + MATRIX, data);
    // The lookup above left its record in the memo, which answers before the cache is read.
    // Without a new memo the planted entry would never be looked at.
    f.memo = LookupMemo();
    f.fake.server().reset_counts();
    // The log keeps growing over the loop, so the number of lines so far is noted and that many
    // are cut off below. What remains belongs to this lookup alone, and its first message must be
    // the cache read error.
    const auto lines = f.app.log_messages().size();

    const LookupResult record = f.look_up(MATRIX);

    ASSERT_NE(record, nullptr);
    EXPECT_EQ(*record, *full);
    EXPECT_EQ(f.fake.tmdb_requests(), 7) << "asked TMDB";
    std::vector<std::string> messages = f.app.log_messages();
    messages.erase(messages.begin(), messages.begin() + static_cast<std::ptrdiff_t>(lines));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().rfind("خطا در خواندن کش: ", 0), 0u) << messages.front();
    EXPECT_EQ(std::ranges::count(messages, "اطلاعات فیلم tt0133093 از کش بازیابی شد"), 0);
    EXPECT_EQ(get_from_cache(f.app.context(), std::string("movie_info_") + MATRIX), *full)
        << "the fresh record replaces the entry";
  }
}

// A record made while its translation or its Persian posters could not be had is handed out, says
// what it lacks, and is kept nowhere: the next lookup asks again and, once the services answer,
// makes the whole record and caches it.
TEST(TitleLookupPartial, ARecordWithAFailedPartIsNotKeptAndTheNextLookupAsksAgain) {
  const struct {
    const char* name;
    const char* imdb_id;
    const char* path;
    std::map<std::string, std::string> query;
    // The last argument of answer is how many times the failure is served; after that the
    // fixture's normal route answers again. The first lookup has to use up the failures, so that
    // the second finds working services. The empty translation is served once and still counts as
    // failed, so a 200 without text is not asked for again within the same lookup.
    test::FakeRoute failure;
    FailedParts failed;
  } cases[] = {
      {"translation 500 twice",
       GOONIES,
       test::FakeTmdb::TRANSLATE_PATH,
       {},
       answer("busy", 500, 2),
       {.translation = true}},
      {"empty translation",
       GOONIES,
       test::FakeTmdb::TRANSLATE_PATH,
       {},
       answer(R"([[], null, "en"])", 200, 1),
       {.translation = true}},
      {"Persian images 500 twice",
       MATRIX,
       "/3/movie/603/images",
       {{"language", "fa"}},
       answer("busy", 500, 2),
       {.persian_posters = true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LookupFixture f;
    f.fake.server().serve(c.path, c.failure, c.query);

    const LookupResult partial = f.look_up(c.imdb_id);

    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial.failed_parts(), c.failed);
    EXPECT_FALSE(partial.is_final());
    EXPECT_FALSE(cached(f, c.imdb_id));
    EXPECT_FALSE(f.memo.holds({c.imdb_id, std::nullopt}));
    // Three log checks: no claim that the record was cached, one line saying it was incomplete and
    // not cached, and no claim of a translation.
    EXPECT_TRUE(f.messages_with("در کش ذخیره شد").empty());
    EXPECT_EQ(f.messages_with(std::string("اطلاعات فیلم ") + c.imdb_id +
                              " کامل دریافت نشد و در کش ذخیره نشد")
                  .size(),
              1u);
    EXPECT_TRUE(f.messages_with("ترجمه شد").empty());

    // Counts from zero, so that the seven requests expected below are those of the second lookup:
    // the find and the six keyed by the id, not just the part that failed before.
    f.fake.server().reset_counts();
    const LookupResult whole = f.look_up(c.imdb_id);

    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(whole.is_final());
    EXPECT_EQ(f.fake.tmdb_requests(), 7) << "asked TMDB again";
    EXPECT_NE(*whole, *partial);
    EXPECT_TRUE(cached(f, c.imdb_id));
    EXPECT_TRUE(f.memo.holds({c.imdb_id, std::nullopt}));
  }
}

// Both parts fail in one lookup, and the result must name both; reporting just the first failure
// would hide the other. The film needs a translation, so the dropped translator path is really
// used, and 9340 is the TMDB id under which the fake serves it.
TEST(TitleLookupPartial, AllTheFailedPartsAreNamed) {
  LookupFixture f;
  f.fake.server().drop_path(test::FakeTmdb::TRANSLATE_PATH);
  f.fake.server().serve("/3/movie/9340/images", answer("busy", 503), {{"language", "fa"}});

  const LookupResult record = f.look_up(GOONIES);

  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record.failed_parts(), (FailedParts{.translation = true, .persian_posters = true}));
}

}  // namespace
}  // namespace reelnest::metadata
