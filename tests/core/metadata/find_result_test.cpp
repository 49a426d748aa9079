/*
 * Checks how a TMDB find answer is turned into the path of a title. find_match picks the entry
 * from the parsed JSON, and title_path builds the request path from that match and a suffix. The
 * tests separate two outcomes: an answer naming no title gives no match, while an entry with an
 * unusable id throws.
 */
#include "core/metadata/find_result.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace reelnest::metadata {
namespace {

using store::Json;

TEST(FindResult, NamesTheFirstFilmElseTheFirstSeriesByItsId) {
  struct Case {
    const char* find_result;
    const char* path;  // "" when the result names no title
  };
  const Case cases[] = {
      {R"({"movie_results":[{"id":603},{"id":604}],"tv_results":[{"id":1396}]})", "/3/movie/603"},
      {R"({"movie_results":[],"tv_results":[{"id":"1396"}]})", "/3/tv/1396"},
      {R"({"movie_results":{"id":603},"tv_results":[{"id":0}]})", "/3/tv/0"},
      // An id past the largest signed 64-bit number is still a whole number, written as sent.
      {R"({"movie_results":[{"id":18446744073709551615}]})", "/3/movie/18446744073709551615"},
      {R"({"movie_results":[{"id":9223372036854775808}]})", "/3/movie/9223372036854775808"},
      {R"({"movie_results":[],"tv_results":[]})", ""},
      {R"({"person_results":[{"id":1}]})", ""},
      {R"([])", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.find_result);
    const std::optional<FindMatch> match = find_match(store::parse_json(c.find_result));
    if (*c.path == '\0') {
      EXPECT_FALSE(match);
    } else {
      // Stops this test before an empty match is dereferenced below.
      ASSERT_TRUE(match);
      EXPECT_EQ(title_path(*match, "/images"), std::string(c.path) + "/images");
    }
  }
}

TEST(FindResult, AnEntryWithoutAWholeNonNegativeIdIsAnError) {
  // The ids are raw JSON: the quoted ones are strings, the others numbers, null, a boolean and a
  // list.
  for (const char* id : {"-1", "1.5", "\"6a\"", "\"\"", "\"-3\"", "null", "true", "[603]"}) {
    SCOPED_TRACE(id);
    const Json result = store::parse_json(std::string(R"({"movie_results":[{"id":)") + id + "}]}");
    EXPECT_THROW(find_match(result), std::runtime_error);
  }
  EXPECT_THROW(find_match(store::parse_json(R"({"movie_results":[42]})")), std::runtime_error);
}

}  // namespace
}  // namespace reelnest::metadata
