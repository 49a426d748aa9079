/*
 * Checks the text helpers of the HTTP code on plain strings, without a server: hiding keys in
 * messages, percent-encoding, header lookup, content lengths and the lines of a response head. The
 * cases pin down what each helper does with input it cannot use, which differs: text without a key
 * stays as it is, a bad length throws, and an unreadable head line is marked in the result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "core/net/http_headers.h"
#include "core/net/secret_redaction.h"
#include "core/net/url_encoding.h"

namespace reelnest::net {
namespace {

TEST(RedactApiKeys, HidesEveryKeyValueAndNothingElse) {
  // A key value ends at &, #, a space or a quote, and an empty one is left alone. A bot token is
  // hidden only where digits and a colon follow /bot, so /bot12345 and /botany stay.
  const struct {
    const char* text;
    const char* redacted;
  } cases[] = {
      {"http://127.0.0.1:9/3/find/tt1?api_key=abc123&language=fa",
       "http://127.0.0.1:9/3/find/tt1?api_key=***&language=fa"},
      {"GET /x?api_key=abc (refused); retry /y?a=1&api_key=def#top",
       "GET /x?api_key=*** (refused); retry /y?a=1&api_key=***#top"},
      {"url: 'http://localhost/?api_key=abc'", "url: 'http://localhost/?api_key=***'"},
      {"api_key=&x=1", "api_key=&x=1"},
      {"no key here", "no key here"},
      {"https://api.telegram.org/bot123456:AAE-x_9/sendPhoto (POST)",
       "https://api.telegram.org/bot***/sendPhoto (POST)"},
      {"http://127.0.0.1:9/bot1:A/getMe; again http://h/bot22:B-c/getChat",
       "http://127.0.0.1:9/bot***/getMe; again http://h/bot***/getChat"},
      {"/bot12345", "/bot12345"},
      {"/botany/tt1", "/botany/tt1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(redact_api_keys(c.text), c.redacted) << c.text;
  }
}

TEST(PercentEncode, KeepsUnreservedCharactersAndEncodesEveryOtherByte) {
  EXPECT_EQ(percent_encode("tt0133093"), "tt0133093");
  EXPECT_EQ(percent_encode("a-b.c_d~e"), "a-b.c_d~e");
  // The slash is encoded too, so an id holding ../ stays within one path segment.
  EXPECT_EQ(percent_encode("../x?y=1&z#"), "..%2Fx%3Fy%3D1%26z%23");
  EXPECT_EQ(percent_encode("A b"), "A%20b");
  // Encoding works on UTF-8 bytes: these four letters take two bytes each and give eight escapes.
  EXPECT_EQ(percent_encode("فیلم"), "%D9%81%DB%8C%D9%84%D9%85");
}

TEST(HttpHeaders, NamesMatchWithoutCaseAndTheFirstValueWins) {
  HttpHeaders headers;
  headers.add("Content-Disposition", "attachment; filename=\"a.mkv\"");
  headers.add("Set-Cookie", "one");
  headers.add("set-cookie", "two");

  EXPECT_EQ(headers.value("content-disposition"), "attachment; filename=\"a.mkv\"");
  EXPECT_EQ(headers.find("SET-COOKIE"), "one");
  // The repeated name is kept as a field of its own; only the lookup stops at the first.
  EXPECT_EQ(headers.fields().size(), 3u);
  EXPECT_FALSE(headers.find("Content-Length").has_value());
}

TEST(ContentLength, OnlyAWholeNumberThat64BitsHoldIsALength) {
  // Blanks around the number are trimmed. The largest length is 2^64 - 1, and one more is refused
  // instead of wrapping round to 0.
  const struct {
    const char* value;
    std::optional<std::uint64_t> length;  // nothing: refused
  } cases[] = {
      {"0", 0},
      {" 1048576\t", 1048576},
      {"18446744073709551615", 18446744073709551615ull},
      {"18446744073709551616", std::nullopt},
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {"12 34", std::nullopt},
      {"0x10", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [value, length] : cases) {
    HttpHeaders headers;
    headers.add("content-length", value);
    if (length) {
      EXPECT_EQ(content_length(headers), length) << value;
    } else {
      EXPECT_THROW(content_length(headers), std::runtime_error) << value;
    }
  }
  // No header gives nullopt and an unreadable one throws, so a caller can tell an unknown length
  // from a broken one.
  EXPECT_EQ(content_length(HttpHeaders{}), std::nullopt);
}

TEST(ReadHeadLine, TellsStatusLinesFieldsAndTheEndApart) {
  const HeadLine status = read_head_line("HTTP/1.1 404 Not Found\r\n");
  EXPECT_EQ(status.kind, HeadLine::Kind::status);
  EXPECT_EQ(status.status, 404);
  EXPECT_EQ(status.reason, "Not Found");
  // A status needs three digits and no sign; anything else reads as 0, which is no valid status.
  for (const char* unreadable : {"HTTP/2 30\r\n", "HTTP/1.1 -99 No\r\n", "HTTP/1.1 +20 No\r\n"}) {
    EXPECT_EQ(read_head_line(unreadable).status, 0) << unreadable;
  }
  // Only the first colon separates name from value, so b:c stays whole, and blanks around both
  // parts are trimmed.
  const HeadLine field = read_head_line("Location :  /moved?a=b:c \r\n");
  EXPECT_EQ(field.kind, HeadLine::Kind::field);
  EXPECT_EQ(field.name, "Location");
  EXPECT_EQ(field.value, "/moved?a=b:c");
  EXPECT_EQ(read_head_line("\r\n").kind, HeadLine::Kind::end);
  EXPECT_EQ(read_head_line("no colon here\r\n").kind, HeadLine::Kind::other);
}

}  // namespace
}  // namespace reelnest::net
