/*
 * Runs the HTTP client against local fake servers, with single requests, streamed ones and
 * batches. A test scripts routes, makes the call, then compares the answer with what the server
 * recorded about the request. An error status such as 404 comes back as an ordinary answer by
 * default, while a transfer that fails gives an HttpError, thrown by a single call and held in the
 * request's Outcome by a batch. Time-outs, proxies, decoding and the redirect check travel in the
 * options of each request.
 */
#include "core/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/fake_http_server.h"

namespace reelnest::net {
namespace {

using namespace std::chrono_literals;
using test::FakeHttpServer;
using test::FakeRoute;

// The strings are taken by value and moved into the route, so a test that passes a named body
// still has its own copy to compare the answer with.
FakeRoute route_with(int status, std::string body, std::string content_type = "text/plain") {
  FakeRoute route;
  route.status = status;
  route.body = std::move(body);
  route.content_type = std::move(content_type);
  return route;
}

// Bytes of every value 0..255, so a transfer that loses or alters a byte shows.
std::string binary_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    // Since 7 is odd, i * 7 runs through all 256 values in each block of 256 bytes. Adding i / 256
    // shifts every block by one, so block 0 starts with 0 and block 1 with 1, and a lost block of
    // 256 bytes does not go unnoticed.
    bytes[i] = static_cast<char>((i * 7 + i / 256) % 256);
  }
  return bytes;
}

TEST(HttpGet, ReturnsStatusReasonHeadersAndBody) {
  FakeHttpServer server;
  FakeRoute route = route_with(404, R"({"status_code": 34})", "application/json");
  route.headers.emplace_back("X-Request-Id", "abc");
  server.serve("/missing", route);

  const Response answer = http_get(server.url("/missing"));

  EXPECT_EQ(answer.status, 404);
  EXPECT_EQ(answer.reason, "Not Found");
  EXPECT_EQ(answer.body, R"({"status_code": 34})");
  EXPECT_EQ(answer.url, server.url("/missing"));
  EXPECT_EQ(answer.headers.value("x-request-id"), "abc");
  EXPECT_EQ(answer.headers.value("X-REQUEST-ID"), "abc");
  EXPECT_EQ(answer.headers.value("Content-Type"), "application/json");
  EXPECT_FALSE(answer.headers.contains("X-Absent"));
  // value() gives an empty string for an absent header, so only contains() or find() can tell
  // absent from empty.
  EXPECT_EQ(answer.headers.value("X-Absent"), "");
}

TEST(HttpGet, UndoesGzipContentCoding) {
  FakeHttpServer server;
  // Long, repetitive JSON: the fake server compresses it when the client accepts gzip.
  std::string body = "[";
  for (int i = 0; i < 2000; ++i) {
    body += R"({"name": "ماتریکس"},)";
  }
  // The loop leaves a trailing comma; a last element closes the array as valid JSON.
  body += "0]";
  server.serve("/big.json", route_with(200, body, "application/json"));

  const Response answer = http_get(server.url("/big.json"));

  EXPECT_EQ(answer.body, body);
  const auto sent = server.requests().at(0).headers;
  ASSERT_TRUE(sent.count("Accept-Encoding"));
  EXPECT_NE(sent.at("Accept-Encoding").find("gzip"), std::string::npos);
  // The header survives although the body is already unpacked. It shows that the server did
  // compress, and that a caller must not take it as a sign that the body still needs decoding.
  EXPECT_FALSE(answer.headers.value("Content-Encoding").empty());
}

TEST(HttpGet, FollowsRedirectsAcrossHosts) {
  FakeHttpServer first;
  FakeHttpServer second;
  second.serve("/poster.jpg", route_with(200, binary_bytes(5000), "image/jpeg"));
  first.redirect("/old", "/moved", 301);
  first.redirect("/moved", second.url("/poster.jpg"), 302);

  const Response answer = http_get(first.url("/old"));

  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, binary_bytes(5000));
  // The answer names the URL that finally served it, not the one asked for.
  EXPECT_EQ(answer.url, second.url("/poster.jpg"));
  EXPECT_EQ(answer.headers.value("content-type"), "image/jpeg");
  EXPECT_FALSE(answer.headers.contains("Location")) << "headers of the redirects are dropped";
}

TEST(HttpGet, WithoutContentDecodingTheBodyIsTheBytesAsSent) {
  FakeHttpServer server;
  FakeRoute route =
      route_with(200, test::fixture_bytes("download/notes.txt.gz"), "application/octet-stream");
  // The fixture is already a gzip file, and this header declares that as a content coding. A
  // decoding request therefore unpacks it, as the last call of this test does, while a download
  // must keep the bytes.
  route.headers = {{"Content-Encoding", "gzip"}};
  server.serve("/notes.txt.gz", route);
  RequestOptions options;
  options.decode_content = false;

  EXPECT_EQ(http_get(server.url("/notes.txt.gz"), options).body,
            test::fixture_bytes("download/notes.txt.gz"));
  // Turning decoding off also changes what is asked for: the server is told not to compress at
  // all.
  EXPECT_EQ(server.requests().at(0).headers.at("Accept-Encoding"), "identity");
  EXPECT_EQ(http_get(server.url("/notes.txt.gz")).body, test::fixture_bytes("download/notes.txt"))
      << "API calls keep decoding";
}

TEST(HttpGet, ARedirectCheckSeesEachHopAndARefusalSendsNothingThere) {
  FakeHttpServer first;
  FakeHttpServer second;
  second.serve("/poster.jpg", route_with(200, "jpeg", "image/jpeg"));
  first.redirect("/old", "/moved", 301);
  first.redirect("/moved", second.url("/poster.jpg"), 302);
  std::vector<std::string> seen;
  RequestOptions options;
  // The check can only refuse by throwing; returning normally lets the hop go ahead.
  options.redirect_check = [&](std::string_view location) {
    seen.emplace_back(location);
    if (location.starts_with(second.base_url())) {
      throw std::runtime_error("off the channel");
    }
  };

  try {
    http_get(first.url("/old"), options);
    ADD_FAILURE() << "the refused redirect was followed";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "off the channel");
  }
  // The check gets absolute URLs, with /moved completed by the first server's address. The URL the
  // caller asked for is not among them, since only redirect targets are checked.
  EXPECT_EQ(seen, (std::vector<std::string>{first.url("/moved"), second.url("/poster.jpg")}));
  EXPECT_EQ(second.total_requests(), 0);

  // An HttpError of the check is the request's own outcome in http_get_all.
  options.redirect_check = [](std::string_view) {
    throw HttpError(HttpErrorKind::connection, "refused");
  };
  const std::vector<Outcome> outcomes = http_get_all({{first.url("/old"), options}});
  ASSERT_TRUE(outcomes.at(0).error());
  EXPECT_STREQ(outcomes.at(0).error()->what(), "refused");
}

TEST(HttpGet, SendsTheCallersHeaders) {
  FakeHttpServer server;
  server.serve("/", route_with(200, "ok"));
  RequestOptions options;
  options.headers.emplace_back("Accept-Language", "fa");

  http_get(server.url("/"), options);

  EXPECT_EQ(server.requests().at(0).headers.at("Accept-Language"), "fa");
}

TEST(HttpGetStreamed, HandsOverTheHeadThenFixedSizeChunks) {
  FakeHttpServer server;
  // Two full chunks and a rest: 132072 bytes must arrive as 65536, 65536 and 1000, however the
  // network splits them.
  const std::string body = binary_bytes(65536 * 2 + 1000);
  server.serve("/file.bin", route_with(200, body, "application/octet-stream"));
  RequestOptions options;
  options.chunk_size = 65536;
  std::vector<std::string> events;
  std::string received;
  std::vector<std::size_t> sizes;

  const Response head =
      http_get_streamed(server.url("/file.bin"), options,
                        {[&](const Response& response) {
                           events.push_back("head " + std::to_string(response.status) + " " +
                                            response.headers.value("content-length"));
                         },
                         [&](std::string_view chunk) {
                           events.push_back("chunk");
                           sizes.push_back(chunk.size());
                           received.append(chunk);
                         }});

  EXPECT_EQ(head.status, 200);
  // The bytes went to the chunk handler, so the returned response holds the head alone.
  EXPECT_TRUE(head.body.empty());
  EXPECT_EQ(received, body);
  EXPECT_EQ(sizes, (std::vector<std::size_t>{65536, 65536, 1000}));
  // front() on an empty vector is undefined behaviour, so the test has to stop here if no handler
  // ran.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "head 200 " + std::to_string(body.size()));
}

// A caller may prepare its output in the head handler, so that handler runs once even when no
// chunk follows.
TEST(HttpGetStreamed, AnEmptyBodyStillShowsItsHead) {
  FakeHttpServer server;
  server.serve("/empty", route_with(204, ""));
  int heads = 0;
  int chunks = 0;

  http_get_streamed(server.url("/empty"), {},
                    {[&](const Response& response) {
                       ++heads;
                       EXPECT_EQ(response.status, 204);
                     },
                     [&](std::string_view) { ++chunks; }});

  EXPECT_EQ(heads, 1);
  EXPECT_EQ(chunks, 0);
}

TEST(HttpGetStreamed, AHandlersExceptionStopsTheTransferAndReachesTheCaller) {
  FakeHttpServer server;
  server.serve("/file.bin", route_with(200, binary_bytes(300000), "application/octet-stream"));
  RequestOptions options;
  // The 300000 bytes would make 300 chunks, so a count that stays at 2 shows that nothing was
  // handed over after the exception.
  options.chunk_size = 1000;
  int chunks = 0;

  // The head handler may be null. The exception keeps its own type on the way out and is not
  // turned into an HttpError.
  EXPECT_THROW(http_get_streamed(server.url("/file.bin"), options,
                                 {nullptr,
                                  [&](std::string_view) {
                                    if (++chunks == 2) {
                                      throw std::logic_error("disk full");
                                    }
                                  }}),
               std::logic_error);
  EXPECT_EQ(chunks, 2);
}

TEST(HttpGetAll, RunsTheRequestsSideBySideAndKeepsTheirOrder) {
  FakeHttpServer server;
  for (const char* path : {"/a", "/b", "/c", "/d"}) {
    // Each body is its own path, so an answer stored at the wrong index shows.
    FakeRoute route = route_with(200, path);
    route.delay = 300ms;
    server.serve(path, route);
  }
  std::vector<Request> requests;
  for (const char* path : {"/a", "/b", "/c", "/d"}) {
    requests.push_back({server.url(path), {}});
  }
  // An unknown path is answered with 404, which counts as an answer and takes its place in the
  // order like the rest.
  requests.push_back({server.url("/unknown"), {}});

  const auto start = std::chrono::steady_clock::now();
  const std::vector<Outcome> outcomes = http_get_all(requests);
  const auto took = std::chrono::steady_clock::now() - start;

  ASSERT_EQ(outcomes.size(), 5u);
  EXPECT_EQ(outcomes[0].get().body, "/a");
  EXPECT_EQ(outcomes[1].get().body, "/b");
  EXPECT_EQ(outcomes[2].get().body, "/c");
  EXPECT_EQ(outcomes[3].get().body, "/d");
  EXPECT_EQ(outcomes[4].get().status, 404);
  // The bound leaves a slow machine about 600 ms of slack over one 300 ms wait.
  EXPECT_LT(took, 900ms) << "four 300 ms answers one after the other would take 1.2 s";
}

TEST(HttpGetAll, OneFailureLeavesTheOthersAnswered) {
  FakeHttpServer server;
  server.serve("/fine", route_with(200, "fine"));
  // The hanging path never answers, so this read time-out decides how long the whole batch takes.
  RequestOptions impatient;
  impatient.read_timeout = 200ms;
  server.drop_path("/hangs");

  const auto outcomes = http_get_all({{server.url("/fine"), impatient},
                                      {server.url("/hangs"), impatient},
                                      {"ftp://reelnest.example/file", {}}});

  EXPECT_EQ(outcomes[0].get().body, "fine");
  ASSERT_FALSE(outcomes[1].ok());
  EXPECT_EQ(outcomes[1].error()->kind(), HttpErrorKind::timeout);
  // get() throws the stored error, so callers that want to go on must ask ok() or error() first.
  EXPECT_THROW(outcomes[1].get(), HttpError);
  ASSERT_FALSE(outcomes[2].ok());
  // A scheme the client does not accept is reported for that request alone and does not make the
  // batch call throw.
  EXPECT_EQ(outcomes[2].error()->kind(), HttpErrorKind::invalid_url);
}

TEST(HttpProxy, TheProgramsProxySettingCarriesTheRequest) {
  FakeHttpServer proxy;
  proxy.serve("/via-proxy", route_with(200, "proxied"));
  RequestOptions options;
  options.proxy = proxy.base_url();

  // The proxy is asked for the absolute URL; reelnest.example is never resolved here.
  const Response answer = http_get("http://reelnest.example/via-proxy", options);

  EXPECT_EQ(answer.body, "proxied");
  EXPECT_EQ(proxy.request_count("/via-proxy"), 1);
  EXPECT_TRUE(proxy.requests().at(0).via_proxy);
  // Host names the server the URL asks for, not the proxy that the connection goes to.
  EXPECT_EQ(proxy.requests().at(0).headers.at("Host"), "reelnest.example");
}

TEST(HttpProxy, TheCallersProxiesWinForTheirScheme) {
  FakeHttpServer setting_proxy;
  FakeHttpServer caller_proxy;
  caller_proxy.serve("/x", route_with(200, "caller"));
  // Both proxies serve the same path with different bodies, so the body tells which one carried
  // the request.
  setting_proxy.serve("/x", route_with(200, "setting"));
  RequestOptions options;
  options.proxy = setting_proxy.base_url();
  // The first entry serves http URLs and the second https ones.
  options.proxies = Proxies{caller_proxy.base_url(), ""};

  EXPECT_EQ(http_get("http://reelnest.example/x", options).body, "caller");
  // With the http entry empty, the request falls back to options.proxy.
  options.proxies = Proxies{"", caller_proxy.base_url()};
  EXPECT_EQ(http_get("http://reelnest.example/x", options).body, "setting")
      << "an https proxy does not serve an http URL";
}

}  // namespace
}  // namespace reelnest::net
