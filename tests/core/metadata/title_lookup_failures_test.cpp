/*
 * Drives whole title lookups against a fake TMDB server that drops, delays, refuses or garbles
 * chosen answers. Each test replaces one route or setting of a LookupFixture, runs a lookup, and
 * then examines the result or exception, the log, the request counts, the memo and the cache file.
 * The common rule is that a failed lookup leaves nothing behind in memo or cache, so that the next
 * one asks again. Transient failures are retried once, throttling is waited out, and the API key
 * must stay out of logs and messages.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/metadata/metadata_cache.h"
#include "lookup_test_support.h"

namespace reelnest::metadata {
namespace {

using namespace std::chrono_literals;

std::string log_text(const LookupFixture& f) {
  return test::read_text(f.app.context().paths.log_file);
}

// Runs a lookup that has to throw Failure and returns a copy of the exception for closer checks.
// An exception of another type passes through and fails the test. If nothing is thrown there is no
// value to return, so the failure is recorded and a logic_error ends the test.
template <typename Failure>
Failure lookup_failure(LookupFixture& f, const std::string& imdb_id) {
  try {
    f.look_up(imdb_id);
  } catch (const Failure& failure) {
    return failure;
  }
  ADD_FAILURE() << "the lookup of " << imdb_id << " did not fail as expected";
  throw std::logic_error("no failure");
}

TEST(TitleLookupFailures, ATimeoutOnTheVideosFailsTheLookupAndLeavesNoTrace) {
  LookupFixture f;
  f.fake.server().drop_path("/3/movie/603/videos");

  const auto failure = lookup_failure<net::HttpError>(f, "tt0133093");

  EXPECT_EQ(failure.kind(), net::HttpErrorKind::timeout);
  // The whole log is compared: one line for the lookup, none for the retry.
  EXPECT_EQ(f.app.log_messages(),
            std::vector<std::string>{"زمان اتصال به سرور برای فیلم tt0133093 به پایان رسید"});
  EXPECT_EQ(f.app.log_lines()[0].find(" - ERROR - "), 23u);
  EXPECT_EQ(f.memo.size(), 0u);
  EXPECT_FALSE(std::filesystem::exists(get_cache_path(f.app.context(), "movie_info_tt0133093")));
  // Counting starts afresh, so the single find request belongs to the second lookup and shows that
  // neither memo nor cache answered it.
  f.fake.server().reset_counts();
  EXPECT_THROW(f.look_up("tt0133093"), net::HttpError);
  EXPECT_EQ(f.fake.server().request_count("/3/find/tt0133093"), 1) << "asked TMDB again";
}

TEST(TitleLookupFailures, ASilentDetailRequestFailsWithinItsTimeout) {
  LookupFixture f;
  f.fake.server().drop_path("/3/movie/603/credits");

  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(f.look_up("tt0133093"), net::HttpError);
  // The silent request is asked twice at 500 ms each, about one second in all.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(f.fake.tmdb_requests(), 8)
      << "the find, then the six keyed by the id, and the silent one once more";
}

TEST(TitleLookupFailures, APersianImagesFailureOnlyCostsThePersianPosters) {
  LookupFixture f;
  f.fake.server().drop_path("/3/movie/603/images");
  // Only the Persian one: the English images answer stays served.
  f.fake.server().serve("/3/movie/603/images",
                        answer(test::fixture_bytes("tmdb/tt0133093/images_en.json")),
                        {{"language", "en"}});

  const LookupResult record = f.look_up("tt0133093");

  ASSERT_NE(record, nullptr);
  // The posters left come from the English answer, which is still served.
  EXPECT_EQ((*record)["poster_urls"].size(), 3u);
  EXPECT_EQ(f.fake.server().request_count("/3/movie/603/images"), 3) << "the Persian one twice";
  const auto errors = f.messages_with("خطا در دریافت پوسترهای فارسی: ");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].find(test::FakeTmdb::API_KEY), std::string::npos) << errors[0];
}

TEST(TitleLookupFailures, ARefusedConnectionIsLoggedWithoutTheKeyAndRaised) {
  LookupFixture f;
  {
    // The server is gone at the end of this block, but its address stays in the settings; nothing
    // listens there any more, so the connection is refused.
    test::FakeHttpServer gone;
    f.settings.tmdb_api_base = gone.base_url();
  }

  const auto failure = lookup_failure<net::HttpError>(f, "tt0133093");

  EXPECT_EQ(failure.kind(), net::HttpErrorKind::connection);
  const auto errors = f.messages_with("خطا در دریافت اطلاعات فیلم tt0133093: ");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("api_key=***"), std::string::npos) << errors[0];
  // The key is part of the request URL, so it is looked for in the whole log and in the
  // exception's text, not just in the one error line.
  EXPECT_EQ(log_text(f).find(test::FakeTmdb::API_KEY), std::string::npos);
  EXPECT_EQ(std::string(failure.what()).find(test::FakeTmdb::API_KEY), std::string::npos);
}

TEST(TitleLookupFailures, AMissingApiKeyAsksNothing) {
  LookupFixture f;
  f.settings.tmdb_api_key.clear();

  const auto failure = lookup_failure<MissingApiKeyError>(f, "tt0133093");

  EXPECT_NE(std::string(failure.what()).find("کلید API سایت TMDB تنظیم نشده است"),
            std::string::npos);
  // The key is checked before the first request goes out.
  EXPECT_EQ(f.fake.server().total_requests(), 0);
  EXPECT_EQ(f.memo.size(), 0u);
  EXPECT_EQ(f.messages_with("خطا در دریافت اطلاعات فیلم tt0133093: کلید API").size(), 1u);
}

TEST(TitleLookupFailures, ARejectedKeyIsItsOwnFailureAndIsNotMemoised) {
  LookupFixture f;
  test::FakeRoute rejected = answer(test::fixture_bytes("tmdb/rejected_api_key.json"), 401);
  // The route answers 401 once and then gives way to the normal answer. A retry would therefore
  // have succeeded, so the failure below also shows that a rejected key is not asked about twice.
  rejected.answers = 1;
  f.fake.server().serve("/3/find/tt0133093", rejected);

  const auto failure = lookup_failure<ApiKeyRejectedError>(f, "tt0133093");

  EXPECT_STREQ(failure.what(), "کلید API سایت TMDB پذیرفته نشد؛ آن را در تنظیمات بررسی کنید.");
  // The searched text means "not found": a rejected key says nothing about whether the title
  // exists.
  EXPECT_EQ(f.messages_with("پیدا نشد").size(), 0u);
  EXPECT_EQ(f.memo.size(), 0u);
  EXPECT_NE(f.look_up("tt0133093"), nullptr) << "the next lookup asks TMDB again";
}

// One server error, dropped connection or time-out costs a request, not the title.
TEST(TitleLookupFailures, EachRequestIsAskedOnceMoreAfterATransientFailure) {
  test::FakeRoute dropped_once;
  dropped_once.drop = true;
  dropped_once.answers = 1;
  // The connection closes before the body is complete, so its content does not matter and the same
  // route can serve for the translation as well.
  test::FakeRoute cut_once = answer(test::fixture_bytes("tmdb/tt0089218/details_en.json"));
  cut_once.close_mid_body = true;
  cut_once.answers = 1;
  const struct {
    const char* path;
    std::map<std::string, std::string> query;
    test::FakeRoute failure;
  } cases[] = {
      {"/3/find/tt0089218", {}, answer("busy", 503, 1)},
      {"/3/movie/9340", {{"language", "fa"}}, dropped_once},
      {"/3/movie/9340", {{"language", "en"}}, cut_once},
      {"/3/movie/9340/images", {{"language", "en"}}, answer("{}", 500, 1)},
      {"/3/movie/9340/credits", {{"language", "fa"}}, answer("", 502, 1)},
      {"/3/movie/9340/videos", {{"language", "en"}}, dropped_once},
      {"/3/movie/9340/images", {{"language", "fa"}}, answer("busy", 500, 1)},
      {test::FakeTmdb::TRANSLATE_PATH, {}, cut_once},
  };
  // Each case gets a new fixture, since a memo or cache entry from the case before would answer
  // the lookup without any request.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + std::string(c.query.empty() ? "" : " " + c.query.begin()->second));
    LookupFixture f;
    f.fake.server().serve(c.path, c.failure, c.query);

    const LookupResult record = f.look_up("tt0089218");

    ASSERT_NE(record, nullptr);
    // The retry makes up for the failure entirely: the record counts as complete, which is what
    // lets it into the memo and the cache below.
    EXPECT_TRUE(record.is_final());
    EXPECT_EQ((*record)["title_en"], "The Goonies");
    EXPECT_EQ((*record)["overview"].get<std::string>().rfind("یک نوجوان", 0), 0u) << "translated";
    EXPECT_EQ(f.fake.server().total_requests(), 9) << "the eight requests, one of them twice";
    // The searched text means "error"; a retry that succeeds leaves no such line.
    EXPECT_EQ(f.messages_with("خطا").size(), 0u);
    EXPECT_TRUE(f.memo.holds({"tt0089218", std::nullopt}));
    EXPECT_TRUE(std::filesystem::exists(get_cache_path(f.app.context(), "movie_info_tt0089218")));
  }
}

TEST(TitleLookupFailures, AnErrorStatusOfARequiredAnswerIsANetworkFailure) {
  // The Persian images are not in this table, because losing them does not fail the lookup.
  const struct {
    const char* path;
    std::map<std::string, std::string> query;
    int status;
    const char* body;
  } cases[] = {
      {"/3/find/tt0133093", {}, 503, "busy"},
      {"/3/movie/603", {{"language", "fa"}}, 500, "{}"},
      {"/3/movie/603/images", {{"language", "en"}}, 404, R"({"status_code": 34})"},
      {"/3/movie/603/credits", {{"language", "fa"}}, 502, ""},
      {"/3/movie/603/videos", {{"language", "en"}}, 500, "[]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    LookupFixture f;
    // The route keeps answering with this status, so asking once more cannot help.
    f.fake.server().serve(c.path, answer(c.body, c.status), c.query);

    const auto failure = lookup_failure<net::HttpError>(f, "tt0133093");

    EXPECT_EQ(failure.kind(), net::HttpErrorKind::status);
    EXPECT_EQ(failure.status(), c.status);
    EXPECT_EQ(std::string(failure.what()).find(test::FakeTmdb::API_KEY), std::string::npos);
    EXPECT_EQ(f.memo.size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(get_cache_path(f.app.context(), "movie_info_tt0133093")));
  }
}

TEST(TitleLookupFailures, ThrottlingIsWaitedOutThenReportedAsANetworkFailure) {
  LookupFixture f;
  // The route built by answer() names no waiting time, so this fallback applies; 10 ms keeps the
  // test short.
  f.limits.tmdb.throttle_wait_without_retry_after = 10ms;
  test::FakeRoute throttled = answer(test::fixture_bytes("tmdb/throttled.json"), 429);
  throttled.answers = 2;
  f.fake.server().serve("/3/movie/603", throttled, {{"language", "en"}});

  ASSERT_NE(f.look_up("tt0133093"), nullptr) << "two throttled answers, then the real one";
  // One request for the Persian details and three for the English ones: two throttled, one
  // answered.
  EXPECT_EQ(f.fake.server().request_count("/3/movie/603"), 4);

  throttled.answers = -1;
  f.fake.server().serve("/3/find/tt0903747", throttled);
  const auto failure = lookup_failure<net::HttpError>(f, "tt0903747");
  EXPECT_EQ(failure.status(), 429);
  // Two throttled answers are waited out; the third is reported as the failure.
  EXPECT_EQ(f.fake.server().request_count("/3/find/tt0903747"), 3);
  EXPECT_EQ(f.messages_with("خطا در دریافت اطلاعات فیلم tt0903747: 429").size(), 1u);
  EXPECT_EQ(f.messages_with("پیدا نشد").size(), 0u) << "throttling is no not-found";
  // Had the title been stored as not found, find would return a value holding null; here it must
  // have no entry at all.
  EXPECT_FALSE(f.memo.find({"tt0903747", std::nullopt}).has_value());
}

// Separates three outcomes of a well-delivered but odd body. Find lists of the wrong type count as
// empty, so the title is not found, without an error. A find entry without an id, details that are
// no object and a body that is no JSON raise. Odd credits or videos are passed over and the record
// is still made.
TEST(TitleLookupFailures, BodiesOfUnexpectedShapes) {
  const struct {
    const char* name;
    const char* path;
    std::map<std::string, std::string> query;
    const char* body;
    bool found;   // a record (else not-found)
    bool raised;  // a failure (with the unexpected-error line)
  } cases[] = {
      {"find is HTML", "/3/find/tt0133093", {}, "<html>busy</html>", false, true},
      {"find lists are objects",
       "/3/find/tt0133093",
       {},
       R"({"movie_results": {"id": 603}, "tv_results": null})",
       false,
       false},
      {"find entry without id",
       "/3/find/tt0133093",
       {},
       R"({"movie_results": [{"title": "x"}]})",
       false,
       true},
      {"find entry with a text id",
       "/3/find/tt0133093",
       {},
       R"({"movie_results": [{"id": "603"}]})",
       true,
       false},
      {"English details are a list", "/3/movie/603", {{"language", "en"}}, "[1, 2]", false, true},
      {"credits are null", "/3/movie/603/credits", {{"language", "fa"}}, "null", true, false},
      {"videos are numbers as text",
       "/3/movie/603/videos",
       {{"language", "en"}},
       R"({"results": [{"site": "YouTube", "key": 12}, "x", null]})",
       true,
       false},
  };
  for (const auto& c : cases) {
    LookupFixture f;
    f.fake.server().serve(c.path, answer(c.body), c.query);
    LookupResult record;
    bool raised = false;
    // The exception type is left open, as the cases fail for different reasons. After a throw the
    // record keeps its default, which equals null.
    try {
      record = f.look_up("tt0133093");
    } catch (const std::exception&) {
      raised = true;
    }
    EXPECT_EQ(raised, c.raised) << c.name;
    EXPECT_EQ(record != nullptr, c.found) << c.name;
    // The searched line reports an unexpected error; it must appear once for a raised failure and
    // not for a plain not-found.
    EXPECT_EQ(f.messages_with("خطای غیرمنتظره در دریافت اطلاعات فیلم tt0133093: ").size(),
              c.raised ? 1u : 0u)
        << c.name;
  }
}

TEST(TitleLookupFailures, AHugeBodyFailsInsteadOfFillingMemory) {
  LookupFixture f;
  f.limits.tmdb.max_body_bytes = 64 * 1024;
  // The body is valid JSON, a list holding 200 KiB of spaces, so only the 64 KiB limit can make it
  // fail.
  f.fake.server().serve("/3/movie/603/credits", answer("[" + std::string(200 * 1024, ' ') + "]"),
                        {{"language", "fa"}});

  EXPECT_THROW(f.look_up("tt0133093"), net::HttpError);
  EXPECT_EQ(f.messages_with("خطا در دریافت اطلاعات فیلم tt0133093: ").size(), 1u);
}

}  // namespace
}  // namespace reelnest::metadata
