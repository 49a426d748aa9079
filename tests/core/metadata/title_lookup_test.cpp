/*
 * Follows a lookup from an IMDb id to the finished record, with one fake server playing TMDB, the
 * image host and the translator. A find request turns the id into a film or series id, six
 * requests keyed by that id fetch details, credits, images and videos, and a translation follows
 * when there is an English summary but no Persian one. The result goes to the memo and the disk
 * cache, which are consulted in that order next time. Each test builds its own fixture, so request
 * counts and log lines start from nothing, and tests may compare whole logs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "core/metadata/metadata_cache.h"
#include "core/metadata/tmdb_gate.h"
#include "core/store/atomic_file.h"
#include "lookup_test_support.h"

namespace reelnest::metadata {
namespace {

using store::Json;

Json fixture_json(const std::string& relative) {
  return store::parse_json(test::fixture_bytes(relative));
}

// Returns the names in the order the record stores them, so that a test can pin the position of a
// member as well as its value.
std::vector<std::string> member_names(const TitleInfo& record) {
  std::vector<std::string> names;
  for (const auto& item : record.items()) {
    names.push_back(item.key());
  }
  return names;
}

TEST(TitleLookup, AFilmWithFullPersianData) {
  LookupFixture f;
  const LookupResult record = f.look_up("tt0133093");

  ASSERT_NE(record, nullptr);
  const std::string images = f.fake.server().base_url() + "/t/p/w500";
  const std::string watch(YOUTUBE_WATCH_URL);
  // Written out in full so that a change to any member shows up here. The Persian posters come
  // before the others, several names are joined with a comma and a space, and credits_data is the
  // credits answer taken over whole.
  const Json expected = {
      {"title_en", "The Matrix"},
      {"title_fa", "ماتریکس"},
      {"genres", {"اکشن", "علمی\u200cتخیلی"}},
      {"poster_urls",
       {images + "/fa0matrix.jpg", images + "/fa1matrix.jpg",
        images + "/f89U3ADr1oiB1s9GkdPOEpXUk5H.jpg", images + "/dXNAPwY7VrqMAo51EKhhCJfaGb5.jpg"}},
      {"trailer_urls", {watch + "nUEQNVV3Gfs", watch + "vKQi3bBA1y8"}},
      {"release_year", "1999"},
      {"rating", 8.2},
      {"overview",
       "توماس اندرسون، برنامه‌نویسی که شب‌ها هکر است، "
       "درمی‌یابد "
       "که "
       "جهانش "
       "یک "
       "شبیه‌سازی "
       "است."},
      {"country", "Australia, United States of America"},
      {"language", "en"},
      {"budget", 63000000},
      {"revenue", 463517383},
      {"runtime", 136},
      {"production_company",
       "Village Roadshow Pictures, Groucho II Film Partnership, Silver Pictures"},
      {"vote_count", 24615},
      {"director", "لانا واچوفسکی, لیلی واچوفسکی"},
      {"actors", "کیانو ریوز, لارنس فیشبرن, کری-ان ماس, هوگو ویوینگ, گلوریا فاستر"},
      {"media_type", "movie"},
      {"credits_data", fixture_json("tmdb/tt0133093/credits.json")},
  };
  EXPECT_EQ(*record, expected);
  EXPECT_EQ(member_names(*record), member_names(expected));
  // One find, two details, one credits, two images and one videos request. The Persian summary is
  // present, so the translator is not asked.
  EXPECT_EQ(f.fake.tmdb_requests(), 7);
  EXPECT_EQ(f.fake.server().request_count(test::FakeTmdb::TRANSLATE_PATH), 0);
  EXPECT_EQ(f.app.log_messages(),
            std::vector<std::string>{"اطلاعات فیلم tt0133093 در کش ذخیره شد"});
  EXPECT_EQ(get_from_cache(f.app.context(), "movie_info_tt0133093"), expected);
}

TEST(TitleLookup, EveryRequestCarriesTheKeyAndItsLanguage) {
  LookupFixture f;
  f.look_up("tt0133093");

  std::vector<std::string> asked;
  for (const auto& request : f.fake.server().requests()) {
    // at() throws when a parameter is missing, so a request without a key or a language fails the
    // test instead of comparing as empty.
    EXPECT_EQ(request.query.at("api_key"), test::FakeTmdb::API_KEY) << request.path;
    asked.push_back(request.path + " " + request.query.at("language"));
  }
  // The find first; the six keyed by the id go out side by side, in any order.
  std::sort(asked.begin() + 1, asked.end());
  EXPECT_EQ(asked,
            (std::vector<std::string>{"/3/find/tt0133093 fa", "/3/movie/603 en", "/3/movie/603 fa",
                                      "/3/movie/603/credits fa", "/3/movie/603/images en",
                                      "/3/movie/603/images fa", "/3/movie/603/videos en"}));
  EXPECT_EQ(f.fake.server().requests()[0].query.at("external_source"), "imdb_id");
}

TEST(TitleLookup, AsksInTwoRoundsTheFindThenEverythingKeyedByTheIdTogether) {
  using namespace std::chrono_literals;
  LookupFixture f;
  // A gate of its own, so that requests made through another gate cannot add waiting time to what
  // is measured here.
  TmdbGate gate;
  f.limits.tmdb.gate = &gate;
  constexpr auto latency = 200ms;
  f.fake.server().set_latency(latency);

  const auto start = std::chrono::steady_clock::now();
  ASSERT_NE(f.look_up("tt0133093"), nullptr);
  const auto took = std::chrono::steady_clock::now() - start;

  // With 200 ms per answer, two rounds take at least 400 ms, and the upper bound of 600 ms leaves
  // room for less than one further round. Asking all seven in turn would take 1400 ms.
  EXPECT_GE(took, 2 * latency);
  EXPECT_LT(took, 3 * latency) << "one round after another would take 4 or more latencies";
  const auto requests = f.fake.server().requests();
  ASSERT_EQ(requests.size(), 7u);
  // Starts at index 1 because index 0 is the find. The loop checks that each later request arrived
  // at least one latency after it, and collects the earliest and latest arrival of the group,
  // which must lie less than 100 ms apart.
  auto first = requests[1].arrived;
  auto last = requests[1].arrived;
  for (std::size_t i = 1; i < requests.size(); ++i) {
    EXPECT_GE(requests[i].arrived - requests[0].arrived, latency) << "before the find's answer";
    first = std::min(first, requests[i].arrived);
    last = std::max(last, requests[i].arrived);
  }
  EXPECT_LT(last - first, latency / 2) << "the requests keyed by the id waited on each other";
}

TEST(TitleLookup, AFilmWithoutPersianTitleOrSummaryIsTranslated) {
  LookupFixture f;
  const LookupResult record = f.look_up("tt0089218");

  ASSERT_NE(record, nullptr);
  // The missing Persian title is filled with the English one and is not translated: the translator
  // is asked once, for the summary. The log shows the order of the steps, with the summary first,
  // then the title, then the cache.
  EXPECT_EQ((*record)["title_fa"], "The Goonies");
  EXPECT_EQ((*record)["title_en"], "The Goonies");
  EXPECT_EQ(
      (*record)["overview"],
      "یک نوجوان و دوستانش برای یافتن گنج افسانه‌ای یک "
      "دزد "
      "دریایی "
      "به "
      "ماجراجویی "
      "می‌روند.");
  EXPECT_EQ((*record)["genres"], Json({"ماجراجویی", "کمدی", "خانوادگی"}));
  EXPECT_EQ((*record)["trailer_urls"], Json::array());
  EXPECT_EQ(f.fake.server().request_count(test::FakeTmdb::TRANSLATE_PATH), 1);
  EXPECT_EQ(f.app.log_messages(),
            (std::vector<std::string>{
                "خلاصه داستان انگلیسی به فارسی ترجمه شد: tt0089218",
                "نام فارسی برای tt0089218 یافت نشد، از نام انگلیسی استفاده میشود: The Goonies",
                "اطلاعات فیلم tt0089218 در کش ذخیره شد"}));
}

TEST(TitleLookup, AnUnreachableTranslatorKeepsTheEnglishSummary) {
  LookupFixture f;
  f.fake.server().drop_path(test::FakeTmdb::TRANSLATE_PATH);
  const LookupResult record = f.look_up("tt0089218");

  // A failed translation does not fail the lookup. The record is still handed out, with the
  // English summary in place of the Persian one.
  ASSERT_NE(record, nullptr);
  EXPECT_EQ((*record)["overview"],
            "A young teenager and his friends embark on an adventure to find a legendary "
            "pirate's long-lost treasure.");
  const auto messages = f.app.log_messages();
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[0].rfind("خطا در ترجمه: ", 0), 0u) << messages[0];
  // The log does not claim a translation that did not happen.
  EXPECT_EQ(std::ranges::count(messages, "خلاصه داستان انگلیسی به فارسی ترجمه شد: tt0089218"), 0);
}

// A summary of white space only is no summary: nothing is sent to the translator for it, and
// the info poster gets the fixed text instead of nothing.
TEST(TitleLookup, ABlankSummaryCountsAsMissing) {
  const struct {
    const char* persian;
    const char* english;
    const char* overview_starts;
    // Also gives the expected log lines: a case either reports one translation or, by 1 -
    // translations, one missing summary, never both.
    int translations;
  } cases[] = {
      {"", " \n\t ", "خلاصه داستان در دسترس نیست.", 0},
      {" \u00a0", "", "خلاصه داستان در دسترس نیست.", 0},
      {"  ", "The kids find a treasure.", "یک نوجوان", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.persian) + "|" + c.english);
    LookupFixture f;
    for (const auto& [language, overview] : {std::pair{"fa", c.persian}, {"en", c.english}}) {
      Json details = fixture_json(std::string("tmdb/tt0089218/details_") + language + ".json");
      details["overview"] = overview;
      test::FakeRoute route;
      route.body = details.dump();
      f.fake.server().serve("/3/movie/9340", route, {{"language", language}});
    }

    const LookupResult record = f.look_up("tt0089218");

    ASSERT_NE(record, nullptr);
    EXPECT_EQ((*record)["overview"].get<std::string>().rfind(c.overview_starts, 0), 0u)
        << (*record)["overview"];
    EXPECT_EQ(f.fake.server().request_count(test::FakeTmdb::TRANSLATE_PATH), c.translations);
    EXPECT_EQ(f.messages_with("خلاصه داستان انگلیسی به فارسی ترجمه شد").size(),
              static_cast<std::size_t>(c.translations));
    EXPECT_EQ(f.messages_with("هیچ خلاصه داستانی برای tt0089218 یافت نشد").size(),
              static_cast<std::size_t>(1 - c.translations));
    // A summary that does not exist is not a failed part, so the record is final even with the
    // fixed text in it.
    EXPECT_TRUE(record.is_final());
  }
}

TEST(TitleLookup, ASeries) {
  LookupFixture f;
  const LookupResult record = f.look_up("tt0903747");

  ASSERT_NE(record, nullptr);
  EXPECT_EQ((*record)["title_en"], "Breaking Bad");
  EXPECT_EQ((*record)["title_fa"], "بریکینگ بد");
  EXPECT_EQ((*record)["release_year"], "2008");
  EXPECT_EQ((*record)["genres"], Json({"درام", "جنایی", "Soap"}));
  // These members stay in a series record with "-" as their value, so a reader finds the same
  // names as in a film.
  for (const char* missing : {"budget", "revenue", "runtime"}) {
    EXPECT_EQ((*record)[missing], "-") << missing;
  }
  EXPECT_EQ((*record)["director"], "-");
  EXPECT_EQ((*record)["actors"], "برایان کرانستون, آرون پال, آنا گان");
  EXPECT_EQ((*record)["number_of_seasons"], 5);
  const auto names = member_names(*record);
  // A film has 19 members with media_type at index 17. A series puts number_of_seasons there,
  // which moves media_type to 18 and credits_data to 19.
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names[17], "number_of_seasons");
  EXPECT_EQ(names[18], "media_type");
  EXPECT_EQ((*record)["media_type"], "tv");
  EXPECT_EQ(f.fake.server().request_count("/3/tv/1396/videos"), 1);
}

TEST(TitleLookup, AFilmMatchWinsOverASeriesMatch) {
  LookupFixture f;
  const LookupResult record = f.look_up("tt7000003");

  ASSERT_NE(record, nullptr);
  EXPECT_EQ((*record)["media_type"], "movie");
  EXPECT_EQ((*record)["title_en"], "The Matrix");
  // The series is not even fetched, so the choice is made from the find's answer, before the
  // second round goes out.
  EXPECT_EQ(f.fake.server().request_count("/3/tv/1396"), 0);
}

TEST(TitleLookup, OnlyBackdropsGiveTheFirstThree) {
  LookupFixture f;
  const LookupResult record = f.look_up("tt7000001");

  ASSERT_NE(record, nullptr);
  const std::string images = f.fake.server().base_url() + "/t/p/w500";
  // Backdrops stand in when there are no posters, cut to three. They count as posters for the log
  // too, so the warning about a missing poster stays away.
  EXPECT_EQ((*record)["poster_urls"],
            Json({images + "/b1.jpg", images + "/b2.jpg", images + "/b3.jpg"}));
  EXPECT_EQ((*record)["country"], "France, -");
  EXPECT_EQ((*record)["actors"], "-") << "an empty cast";
  EXPECT_TRUE(f.messages_with("هیچ پوستری").empty());
}

TEST(TitleLookup, NoImagesAndNoSummaryStillMakeACompleteCachedRecord) {
  LookupFixture f;
  const LookupResult record = f.look_up("tt7000002");

  ASSERT_NE(record, nullptr);
  EXPECT_EQ((*record)["poster_urls"], Json::array());
  EXPECT_EQ((*record)["overview"], std::string(NO_OVERVIEW_TEXT));
  EXPECT_EQ((*record)["director"], "-") << "an empty credits answer";
  EXPECT_EQ((*record)["credits_data"], Json::object());
  // An unknown year is an empty string, whereas an unknown director is "-". Code that tests for
  // missing values has to know both forms.
  EXPECT_EQ((*record)["release_year"], "");
  EXPECT_EQ(
      f.app.log_messages(),
      (std::vector<std::string>{"هیچ خلاصه داستانی برای tt7000002 یافت نشد",
                                "هیچ پوستری برای tt7000002 یافت نشد، از پوستر پیشفرض استفاده میشود",
                                "اطلاعات فیلم tt7000002 در کش ذخیره شد"}));
  // Index 1 is the poster message in the list above. log_lines keeps the whole line, in which the
  // level follows the first 23 characters; log_messages gives the text alone.
  EXPECT_EQ(f.app.log_lines()[1].find(" - WARNING - "), 23u);
  EXPECT_TRUE(get_from_cache(f.app.context(), "movie_info_tt7000002").has_value());
}

TEST(TitleLookup, TheMemoHandsOutTheSameRecordWithoutRequestsOrLogLines) {
  LookupFixture f;
  const LookupResult first = f.look_up("tt0133093");
  const int requests = f.fake.server().total_requests();
  const auto lines = f.app.log_lines().size();

  const LookupResult second = f.look_up("tt0133093");

  // Compares addresses, not contents: the memo shares one record among its callers. Reading the
  // disk cache would have added a log line, so the unchanged line count shows that the cache was
  // not used.
  EXPECT_EQ(second.get(), first.get());
  EXPECT_EQ(f.fake.server().total_requests(), requests);
  EXPECT_EQ(f.app.log_lines().size(), lines);
}

TEST(TitleLookup, AFreshCacheEntryAnswersANewProcess) {
  LookupFixture f;
  const LookupResult first = f.look_up("tt0903747");
  f.fake.server().reset_counts();
  // An empty memo over the same context plays the part of a restarted program: the cache file is
  // all that is left of the first lookup.
  LookupMemo next_process;

  const LookupResult again =
      get_movie_or_tv_info({f.app.context(), f.settings, next_process, f.limits}, "tt0903747");

  EXPECT_EQ(*again, *first);
  EXPECT_EQ(f.fake.server().total_requests(), 0);
  EXPECT_EQ(f.app.log_messages().back(), "اطلاعات فیلم tt0903747 از کش بازیابی شد");
}

TEST(TitleLookup, AnUnknownCodeIsAskedOncePerProcessAndNeverCached) {
  LookupFixture f;
  EXPECT_EQ(f.look_up("tt9999999"), nullptr);
  EXPECT_EQ(f.look_up("tt9999999"), nullptr);

  // The find alone was sent, since without an id there is nothing to ask in a second round. The
  // second call gets its null from the memo, without a request or another warning, but no file is
  // written, so a new process asks again.
  EXPECT_EQ(f.fake.server().total_requests(), 1);
  EXPECT_EQ(f.app.log_messages(),
            std::vector<std::string>{"فیلم یا سریالی با کد tt9999999 پیدا نشد"});
  EXPECT_EQ(f.app.log_lines()[0].find(" - WARNING - "), 23u);
  EXPECT_FALSE(std::filesystem::exists(get_cache_path(f.app.context(), "movie_info_tt9999999")));
}

TEST(TitleLookup, ProxiesCarryEveryRequest) {
  // TMDB, the image server and the translator at a host only the proxy knows.
  for (const bool from_setting : {false, true}) {
    LookupFixture f;
    // The .example domain is reserved and has no real hosts, so a request that went around the
    // proxy would fail instead of passing unnoticed.
    f.settings.tmdb_api_base = "http://reelnest.example";
    f.settings.tmdb_image_base = "http://reelnest.example";
    f.settings.translate_url = "http://reelnest.example";
    std::optional<net::Proxies> proxies;
    if (from_setting) {
      f.app.http().proxy = f.fake.server().base_url();
    } else {
      proxies = net::Proxies{f.fake.server().base_url(), ""};
    }

    // This title has no Persian summary, so its lookup also calls the translator. A title that
    // needs no translation would leave that request untested.
    const LookupResult record = get_movie_or_tv_info(f.services(), "tt0089218", proxies);

    ASSERT_NE(record, nullptr) << from_setting;
    EXPECT_EQ(f.fake.server().total_requests(), 8) << "seven TMDB requests and a translation";
    for (const auto& request : f.fake.server().requests()) {
      EXPECT_TRUE(request.via_proxy) << request.path;
    }
  }
}

}  // namespace
}  // namespace reelnest::metadata
