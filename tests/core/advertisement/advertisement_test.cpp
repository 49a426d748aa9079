/*
 * Serves an advertisement page from a local HTTP server and checks the text that
 * fetch_advertisement_text makes of it. A test registers its answer under PAGE, then calls the
 * fixture's fetch, which builds settings that point at the server. The cases cover text
 * extraction, the choice of charset, the size limit, failures and the time-out, where a failure
 * shows as empty text and not as an exception.
 */
#include "core/advertisement/advertisement.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/app/settings.h"
#include "support/fake_http_server.h"
#include "support/test_app.h"

namespace reelnest::advertisement {
namespace {

constexpr const char* PAGE = "/reelnestad-text.html";

test::FakeRoute page(std::string body, std::string content_type, int status = 200) {
  test::FakeRoute route;
  route.status = status;
  route.body = std::move(body);
  route.content_type = std::move(content_type);
  return route;
}

class AdvertisementTest : public ::testing::Test {
 protected:
  std::string fetch(const std::string& site_url) {
    base::Settings settings = app::built_in_settings();
    settings.site_url = site_url;
    // Without a proxy the request goes straight to the loopback server.
    settings.proxy.clear();
    return fetch_advertisement_text(app_.context(), settings);
  }
  std::string fetch() { return fetch(server_.base_url() + "/"); }

  test::TestApp app_;
  test::FakeHttpServer server_;
};

TEST_F(AdvertisementTest, SeveralParagraphsKeepTheirBlankLinesAndLeaveScriptAndStyleOut) {
  server_.serve(PAGE,
                page(test::fixture_bytes("ui/advertisement.html"), "text/html; charset=utf-8"));
  EXPECT_EQ(fetch(),
            "Reelnest\n\n\n\n\n\n\n\n\n"
            "\xD8\xAA\xD8\xAE\xD9\x81\xDB\x8C\xD9\x81 \xD9\x88\xDB\x8C\xDA\x98\xD9\x87 "
            "\xD8\xA8\xD8\xB1\xD8\xA7\xDB\x8C \xD8\xA7\xD8\xB9\xD8\xB6\xD8\xA7"
            "\n\n\n\nSecond paragraph");
  // One fetch makes one request for the page.
  EXPECT_EQ(server_.request_count(PAGE), 1);
}

TEST_F(AdvertisementTest, TheBodyIsDecodedByWhatTheAnswerSaysOrByDetection) {
  struct Case {
    std::string body;
    std::string content_type;
    std::string text;
  };
  const std::string persian = test::fixture_bytes("ui/advertisement_no_type.html");
  // In the third case UTF-8 bytes are served as plain text/html: C3 A9 is read as two Latin-1
  // characters and comes out as C3 83 C2 A9, so a text type without a charset is not put to
  // detection. Only the last case, with an empty type, is detected as UTF-8.
  const Case cases[] = {
      {"<p>\xD3\xE1\xC7\xE3</p>", "text/html; charset=windows-1256",
       "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"},
      {"<p>caf\xE9</p>", "text/html", "caf\xC3\xA9"},
      {"<p>\xC3\xA9t\xC3\xA9</p>", "text/html", "\xC3\x83\xC2\xA9t\xC3\x83\xC2\xA9"},
      {persian, "",
       "\xD8\xAA\xD8\xAE\xD9\x81\xDB\x8C\xD9\x81 \xD9\x88\xDB\x8C\xDA\x98\xD9\x87 "
       "\xD8\xA8\xD8\xB1\xD8\xA7\xDB\x8C \xD8\xA7\xD8\xB9\xD8\xB6\xD8\xA7\xDB\x8C "
       "\xDA\xA9\xD8\xA7\xD9\x86\xD8\xA7\xD9\x84 \xD8\xB1\xDB\x8C\xD9\x84\xD9\x86\xD8\xB3\xD8\xAA"},
  };
  for (const Case& c : cases) {
    server_.serve(PAGE, page(c.body, c.content_type));
    EXPECT_EQ(fetch(), c.text) << c.content_type;
  }
}

TEST_F(AdvertisementTest, OnlyTheStartOfALongPageIsRead) {
  // The filler alone fills the limit, so the last paragraph starts beyond it. What is read ends
  // inside an unclosed comment, which gives no text.
  const std::string filler(ADVERTISEMENT_MAX_BYTES, 'x');
  server_.serve(PAGE, page("<p>shown</p><!--" + filler + "--><p>past the start</p>",
                           "text/html; charset=utf-8"));
  EXPECT_EQ(fetch(), "shown");
}

TEST_F(AdvertisementTest, AnyAnswerButTwoHundredOrAnyFailureGivesEmptyText) {
  server_.serve(PAGE, page("<p>missing</p>", "text/html", 404));
  EXPECT_EQ(fetch(), "");
  server_.serve(PAGE, page("<p>broken</p>", "text/html", 500));
  EXPECT_EQ(fetch(), "");

  // The server is destroyed when the lambda returns, which leaves a port number where nothing
  // listens any more.
  const int closed_port = [] {
    test::FakeHttpServer gone;
    return gone.port();
  }();
  EXPECT_EQ(fetch("http://127.0.0.1:" + std::to_string(closed_port)), "");
}

TEST_F(AdvertisementTest, AServerThatNeverAnswersIsGivenUpAfterTheTimeOut) {
  test::FakeRoute never = page("<p>late</p>", "text/html");
  never.drop = true;
  server_.serve(PAGE, never);
  const std::chrono::milliseconds timeout(300);
  // The shortened wait has to be set before the fetch, which reads it from the context.
  app_.waits().advertisement_timeout = timeout;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(fetch(), "");
  const auto waited = std::chrono::steady_clock::now() - start;
  // The lower bound shows that the fetch really waited and did not fail early. With 300 ms the
  // accepted span is 250 ms up to 1000 ms.
  EXPECT_GE(waited, timeout - std::chrono::milliseconds(50));
  EXPECT_LT(waited, timeout + std::chrono::milliseconds(700));
}

TEST_F(AdvertisementTest, TheReservedExampleSiteOfAnUnconfiguredBuildIsNotAsked) {
  EXPECT_TRUE(is_placeholder_site("https://reelnest.example"));
  EXPECT_TRUE(is_placeholder_site("https://reelnest.example/"));
  // The host has to match as a whole; a longer name that merely begins with it is a real site.
  EXPECT_FALSE(is_placeholder_site("https://reelnest.example.org"));
  EXPECT_FALSE(is_placeholder_site(server_.base_url()));
  EXPECT_EQ(fetch("https://reelnest.example"), "");
  EXPECT_EQ(advertisement_page_url("https://reelnest.example/"),
            "https://reelnest.example/reelnestad-text.html");
}

}  // namespace
}  // namespace reelnest::advertisement
