/*
 * Runs the internal downloader over real HTTP on the loopback address and checks what it leaves
 * behind: the saved file, the lines and messages shown to the user, and the application log. A
 * test first sets up its routes, then calls the fixture's download() or download_file_internal()
 * itself, and last compares the recorded output and the folder's content. The fake user interface
 * and the test app collect output for the whole test, so after two downloads their records cover
 * both. googletest builds a fresh fixture for each test, so no folder or log carries over.
 */
#include "core/download/internal_download.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/base/utf8_path.h"
#include "support/fake_http_server.h"
#include "support/fake_user_interface.h"
#include "support/test_app.h"

namespace reelnest::download {
namespace {

// directory_iterator gives entries in no fixed order, so the names are sorted to compare with a
// literal list. Whatever lies directly in the folder is listed, which is how a leftover temporary
// file makes a test fail.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(base::utf8_of(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The letters repeat every 26 bytes, which does not divide the block sizes in play: 65536 leaves a
// remainder of 16 and 40000 one of 12. Swapped or repeated blocks therefore change the text and
// fail the comparison.
std::string body_of(std::size_t size) {
  std::string body(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    body[i] = static_cast<char>('a' + i % 26);
  }
  return body;
}

// These three lines come before the first byte arrives, so a failed request shows exactly these,
// and the first progress line has index 3.
std::vector<std::string> start_lines(const std::string& folder, const std::string& url) {
  return {"در حال دانلود به این پوشه: " + folder, "📁 پوشه ذخیره: " + folder, "شروع دانلود: " + url};
}

test::FakeRoute binary(std::string body) {
  test::FakeRoute route;
  route.body = std::move(body);
  route.content_type = "application/octet-stream";
  return route;
}

// Answers with a body of unknown length (chunked transfer coding), which FakeHttpServer does not.
class ChunkedServer {
 public:
  // The port is bound before the thread starts, so url() is valid once the constructor returns.
  // The wait for is_running() keeps a request or the destructor's stop() from coming before the
  // server listens.
  explicit ChunkedServer(std::string body) : body_(std::move(body)) {
    server_.Get("/stream/episode.bin", [this](const httplib::Request&, httplib::Response& answer) {
      answer.set_chunked_content_provider(
          "application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
            // With 200000 bytes the offsets run 0, 40000, 80000, 120000 and 160000. The fifth
            // piece reaches the end and calls done(), without which the answer would never be
            // finished.
            const std::size_t piece = std::min<std::size_t>(40000, body_.size() - offset);
            sink.write(body_.data() + offset, piece);
            if (offset + piece == body_.size()) {
              sink.done();
            }
            return true;
          });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // stop() makes listen_after_bind() return; joining first would wait forever, and destroying a
  // thread that is still joinable ends the program.
  ~ChunkedServer() {
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  std::string body_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class InternalDownload : public ::testing::Test {
 protected:
  // Members are initialised in the order of declaration: folder needs app, and folder_text needs
  // folder. The Persian letters, spaces and brackets in the folder name put a non-ASCII path
  // through the tests.
  test::TestApp app;
  test::FakeUserInterface ui;
  test::FakeHttpServer server;
  std::filesystem::path folder = app.root() / "Heat - مخمصه (1995)";
  std::string folder_text = base::utf8_of(folder);

  void SetUp() override { std::filesystem::create_directories(folder); }
  bool download(const std::string& url) {
    return download_file_internal(app.context(), ui, url, folder_text);
  }
};

TEST_F(InternalDownload, StreamsAKnownLengthWithOneProgressLinePerChunk) {
  const std::string body = body_of(150000);
  server.serve("/files/movie.part1.rar", binary(body));
  // The query is part of the logged URL but must not reach the file name, which stays
  // movie.part1.rar.
  const std::string url = server.url("/files/movie.part1.rar?id=7");

  EXPECT_TRUE(download(url));

  const std::string full_path = base::utf8_of(folder / "movie.part1.rar");
  std::vector<std::string> expected = start_lines(folder_text, url);
  // The percentages follow from chunks of 65536 bytes: 65536 / 150000 is 43.7 %, 131072 / 150000
  // is 87.4 %, and the short last chunk ends at 100 %. Another chunk size changes this list.
  for (const char* percent : {"43.7%", "87.4%", "100.0%"}) {
    expected.push_back(std::string("دانلود داخلی: ") + percent);
  }
  expected.push_back("دانلود داخلی کامل شد ✅");
  expected.push_back("دانلود کامل شد: " + full_path);
  EXPECT_EQ(ui.log_lines(), expected);
  EXPECT_EQ(ui.calls_of("info"),
            (std::vector<test::UiCall>{{"info", "موفق", "دانلود کامل شد:\n" + full_path}}));
  EXPECT_TRUE(ui.calls_of("error").empty());
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"movie.part1.rar"});
  EXPECT_EQ(test::read_text(folder / "movie.part1.rar"), body);
  EXPECT_TRUE(app.log_lines().empty());
}

TEST_F(InternalDownload, AnUnknownLengthGivesNoProgressLines) {
  const std::string body = body_of(200000);
  ChunkedServer chunked(body);
  const std::string url = chunked.url("/stream/episode.bin");

  EXPECT_TRUE(download(url));

  std::vector<std::string> expected = start_lines(folder_text, url);
  expected.push_back("دانلود داخلی کامل شد ✅");
  expected.push_back("دانلود کامل شد: " + base::utf8_of(folder / "episode.bin"));
  EXPECT_EQ(ui.log_lines(), expected);
  EXPECT_EQ(test::read_text(folder / "episode.bin"), body);
}

TEST_F(InternalDownload, AsksForNoCodingAndSavesACompressedAnswerByteForByte) {
  const std::string sent = test::fixture_bytes("download/notes.txt.gz");
  test::FakeRoute route = binary(sent);
  // The server compresses although it was asked not to. A client that decoded the answer would
  // save a file that no longer matches its .gz name.
  route.headers = {{"Content-Encoding", "gzip"}};
  server.serve("/notes.txt.gz", route);

  EXPECT_TRUE(download(server.url("/notes.txt.gz")));

  EXPECT_EQ(test::read_text(folder / "notes.txt.gz"), sent);
  EXPECT_EQ(server.requests().at(0).headers.at("Accept-Encoding"), "identity");
  // The count is of the bytes as sent, so the progress ends at 100 %.
  EXPECT_EQ(ui.log_lines().at(3), "دانلود داخلی: 100.0%");
}

TEST_F(InternalDownload, ANameTheFolderUsesGetsANumberBeforeItsExtension) {
  // These names are only passed in and do not exist on disk, so the list alone causes the
  // numbering.
  const std::vector<std::string> in_use = {".imdb_id", ".mode", "desktop.ini", "Heat_1.jpg",
                                           "Heat_1 (2).jpg"};
  struct Case {
    std::string path;
    std::string saved_as;
  };
  // Names are compared without regard to case, while the saved name keeps the link's own spelling.
  // heat_1.JPG meets both Heat_1.jpg and Heat_1 (2).jpg and so gets (3). The leading dot of
  // .imdb_id starts no extension, so its number goes at the end.
  for (const Case& named : std::vector<Case>{{"/a/.imdb_id", ".imdb_id (2)"},
                                             {"/a/DESKTOP.INI", "DESKTOP (2).INI"},
                                             {"/a/heat_1.JPG", "heat_1 (3).JPG"},
                                             {"/a/Heat_2.jpg", "Heat_2.jpg"}}) {
    server.serve(named.path, binary("server bytes"));
    EXPECT_TRUE(
        download_file_internal(app.context(), ui, server.url(named.path), folder_text, in_use));
    EXPECT_EQ(test::read_text(folder / named.saved_as), "server bytes") << named.path;
  }
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{".imdb_id (2)", "DESKTOP (2).INI",
                                                        "Heat_2.jpg", "heat_1 (3).JPG"}));
}

TEST_F(InternalDownload, NamesTheFileAfterTheLinkAsGivenThenAfterTheHeader) {
  test::FakeRoute named = binary("mkv bytes");
  named.headers = {{"Content-Disposition", R"(attachment; filename="My Film.mkv")"}};
  server.serve("/get/777", named);
  // Both links end at the same answer with the same header. trailer.mp4 keeps the name in its
  // link, while 778 has no extension and takes the header's file name.
  server.redirect("/files/trailer.mp4", "/get/777");
  server.redirect("/r/778", "/get/777");

  EXPECT_TRUE(download(server.url("/files/trailer.mp4")));
  EXPECT_TRUE(download(server.url("/r/778")));

  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"My Film.mkv", "trailer.mp4"}));
  EXPECT_EQ(test::read_text(folder / "My Film.mkv"), "mkv bytes");
}

TEST_F(InternalDownload, ASecondDownloadOfTheSameLinkReplacesTheFirst) {
  // The first body is longer, so writing over it without truncating would leave its tail behind.
  // No list of used names is passed, so the file on disk is replaced and gets no number.
  server.serve("/files/subtitle.srt", binary("first, and longer than the second"));
  ASSERT_TRUE(download(server.url("/files/subtitle.srt")));
  server.serve("/files/subtitle.srt", binary("second"));

  EXPECT_TRUE(download(server.url("/files/subtitle.srt")));

  EXPECT_EQ(test::read_text(folder / "subtitle.srt"), "second");
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"subtitle.srt"});
  EXPECT_TRUE(ui.calls_of("error").empty());
}

TEST_F(InternalDownload, GoesThroughTheProxySetting) {
  test::FakeHttpServer proxy;
  proxy.serve("/files/episode01.mkv", binary("through the proxy"));

  // The proxy is asked for the absolute URL; reelnest.example is never resolved here.
  app.http().proxy = proxy.base_url();
  EXPECT_TRUE(download_file_internal(app.context(), ui,
                                     "http://reelnest.example/files/episode01.mkv", folder_text));

  EXPECT_EQ(test::read_text(folder / "episode01.mkv"), "through the proxy");
  ASSERT_EQ(proxy.request_count("/files/episode01.mkv"), 1);
  EXPECT_TRUE(proxy.requests().at(0).via_proxy);
}

TEST_F(InternalDownload, AnErrorStatusFailsBeforeAnyFileIsCreated) {
  const std::string url = server.url("/files/missing.zip");

  // No route was served for this path, so the server answers 404.
  EXPECT_FALSE(download(url));

  const std::string error = "404 Client Error: Not Found for url: " + url;
  EXPECT_EQ(ui.calls_of("error"),
            (std::vector<test::UiCall>{{"error", "خطا", "دانلود ناموفق بود:\n" + error}}));
  EXPECT_EQ(ui.log_lines(), start_lines(folder_text, url));
  EXPECT_EQ(app.log_messages(), std::vector<std::string>{"خطا در دانلود داخلی: " + error});
  EXPECT_TRUE(names_in(folder).empty());
}

TEST_F(InternalDownload, AnInterruptedTransferLeavesNoPartialFileAndKeepsTheEarlierOne) {
  server.serve("/files/season1.zip", binary("complete earlier download"));
  ASSERT_TRUE(download(server.url("/files/season1.zip")));
  // The earlier file can survive only if the new bytes go somewhere else until the transfer is
  // complete.
  test::FakeRoute broken = binary(body_of(300000));
  broken.close_mid_body = true;
  server.serve("/files/season1.zip", broken);

  EXPECT_FALSE(download(server.url("/files/season1.zip")));

  // The first download succeeded and reported no error, so the single error and the single log
  // message belong to the broken one.
  ASSERT_EQ(ui.calls_of("error").size(), 1u);
  EXPECT_TRUE(ui.calls_of("error")[0].text.starts_with("دانلود ناموفق بود:\n"));
  ASSERT_EQ(app.log_messages().size(), 1u);
  EXPECT_TRUE(app.log_messages()[0].starts_with("خطا در دانلود داخلی: "));
  EXPECT_TRUE(app.log_lines()[0].find(" - ERROR - ") != std::string::npos);
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"season1.zip"});
  EXPECT_EQ(test::read_text(folder / "season1.zip"), "complete earlier download");
}

TEST_F(InternalDownload, AStopEndsTheTransferQuietlyAndRemovesThePartialFile) {
  server.serve("/files/season1.zip", binary("complete earlier download"));
  ASSERT_TRUE(download(server.url("/files/season1.zip")));
  test::FakeRoute slow = binary(body_of(300000));
  slow.mid_body_pause = std::chrono::seconds(10);
  server.serve("/files/season1.zip", slow);
  // Set only after the first download, whose own progress line would otherwise trigger the stop.
  ui.stop_when_logged("دانلود داخلی: ");  // the first progress line

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(download(server.url("/files/season1.zip")));
  // Two seconds is far below the server's pause of ten, so a stop that waited for the next bytes
  // would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

  EXPECT_EQ(ui.log_lines().back(), "⏹ دانلود متوقف شد");
  EXPECT_TRUE(ui.calls_of("error").empty()) << "the user's own choice is no failure";
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"season1.zip"}) << "no temporary file";
  EXPECT_EQ(test::read_text(folder / "season1.zip"), "complete earlier download");
  ASSERT_FALSE(app.log_lines().empty());
  // A stop is logged as INFO, unlike the ERROR of an interrupted transfer.
  EXPECT_NE(app.log_lines().back().find(" - INFO - دانلود داخلی متوقف شد: "), std::string::npos);
}

TEST_F(InternalDownload, AFileSystemFailureIsReportedAndLeavesNothingBehind) {
  // A directory already holds the target name, so the transfer itself can succeed but the file
  // cannot take its place. The directory must stay, and stay empty.
  std::filesystem::create_directory(folder / "poster.jpg");
  server.serve("/files/poster.jpg", binary(body_of(1000)));

  EXPECT_FALSE(download(server.url("/files/poster.jpg")));

  ASSERT_EQ(ui.calls_of("error").size(), 1u);
  EXPECT_NE(ui.calls_of("error")[0].text.find(base::utf8_of(folder / "poster.jpg")),
            std::string::npos);
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"poster.jpg"});
  EXPECT_TRUE(std::filesystem::is_empty(folder / "poster.jpg"));
}

TEST_F(InternalDownload, ANetworkFailureIsReported) {
  // Nothing is expected to listen on port 1, so the connection is refused and there is no HTTP
  // status to report.
  const std::string url = "http://127.0.0.1:1/files/movie.zip";

  EXPECT_FALSE(download(url));

  ASSERT_EQ(ui.calls_of("error").size(), 1u);
  EXPECT_TRUE(ui.calls_of("error")[0].text.starts_with("دانلود ناموفق بود:\n"));
  EXPECT_EQ(ui.log_lines(), start_lines(folder_text, url));
  EXPECT_TRUE(names_in(folder).empty());
}

}  // namespace
}  // namespace reelnest::download
