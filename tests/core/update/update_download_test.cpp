/*
 * Checks the download of an update archive: the bytes on disk, the calls to the progress window,
 * cancelling, the size limit and the HTTPS rule. The fixture's server announces a length;
 * ChunkedServer covers answers without one, for which no percentage can be worked out.
 * SteppingClock makes the measured speed predictable, while the fixture's own clock stands still.
 * The failure tests look at what is left behind, since a window that was opened must be closed
 * again and a partial archive must not stay on disk.
 */
#include "core/update/update_download.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <thread>

#include "update_fixture.h"

namespace reelnest::update {
namespace {

using test::UiCall;

// A clock that moves one second further each time it is read.
class SteppingClock final : public base::Clock {
 public:
  explicit SteppingClock(std::chrono::system_clock::time_point start) : now_(start) {}
  // Moves on before it returns, so the first reading is already one second after the start value.
  // Every reading counts: one more inside the measured code would change the expected speeds.
  std::chrono::system_clock::time_point now() const override {
    now_ += std::chrono::seconds(1);
    return now_;
  }

 private:
  // Mutable because now() is const in the interface, yet each reading has to move the time.
  mutable std::chrono::system_clock::time_point now_;
};

// Serves one body in chunked transfer coding, so the answer carries no Content-Length.
class ChunkedServer {
 public:
  explicit ChunkedServer(std::string body) : body_(std::move(body)) {
    // The handlers use body_ through this, on the server's threads, so the object must stay alive
    // and in place while the server runs.
    server_.Get("/archive.zip", [this](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("application/zip",
                                            [this](std::size_t, httplib::DataSink& sink) {
                                              sink.write(body_.data(), body_.size());
                                              // Ends the chunked body. The client learns the size
                                              // only by reaching this end.
                                              sink.done();
                                              return true;
                                            });
    });
    // The port is bound before the thread starts, so url() has the real port as soon as the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~ChunkedServer() {
    // Stopping comes first because it makes the listening call return; joining before that would
    // wait forever. The join itself is needed, since destroying a std::thread that is still
    // joinable terminates the program.
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/archive.zip"; }

 private:
  std::string body_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

std::string bytes_of_length(std::size_t length) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) {
    // Steps of seven, reduced to one byte, run through all 256 values before they repeat: 0, 7, 14
    // and so on, with index 37 giving 259 - 256 = 3. Zero bytes and line-break bytes are among
    // them, so a file written as text or cut at a zero would not match.
    bytes[i] = static_cast<char>(i * 7);
  }
  return bytes;
}

class Download : public UpdateFixture {
 protected:
  std::filesystem::path target_file() const { return app_.app_data_dir() / "Reelnest-6.5.3.zip"; }
  void serve_body(const std::string& body) {
    test::FakeRoute route;
    route.body = body;
    route.content_type = "application/zip";
    server_.serve("/updates/Reelnest-6.5.3.zip", std::move(route));
  }
  std::string url() const { return server_.url("/updates/Reelnest-6.5.3.zip"); }
};

// The body arrives in pieces of 8192, 8192 and 3616 bytes. After the first, 8192 of 20000 bytes
// make 40.96 percent, shown as 41.0%; after the second it is 81.92, shown as 81.9%. The unrounded
// value is passed along for the bar.
TEST_F(Download, WithALengthEveryChunkMovesTheWindow) {
  const std::string body = bytes_of_length(20000);
  serve_body(body);
  EXPECT_TRUE(download_update(services(), url(), target_file()));
  EXPECT_EQ(test::read_text(target_file()), body);
  // The clock stands still, so no speed is shown.
  EXPECT_EQ(ui_.calls(), (std::vector<UiCall>{
                             {"download_window", "دانلود آپدیت", "📥 دانلود آپدیت در حال انجام..."},
                             {"download_progress", std::to_string(8192 / 200.0), "41.0%|-"},
                             {"download_progress", std::to_string(16384 / 200.0), "81.9%|-"},
                             {"download_progress", std::to_string(100.0), "100.0%|-"},
                             {"download_closed", "", ""}}));
}

TEST_F(Download, ACancelEndsItAtOnceAndRemovesThePartialArchive) {
  test::FakeRoute route;
  route.body = bytes_of_length(40000);
  route.content_type = "application/zip";
  // The server goes silent for ten seconds in the middle of the body. Ending within two seconds
  // therefore shows that a cancel breaks off a waiting read and is not merely looked at when the
  // next piece arrives.
  route.mid_body_pause = std::chrono::seconds(10);
  server_.serve("/updates/Reelnest-6.5.3.zip", std::move(route));
  // The jthread joins when it leaves the test body, so it cannot touch the user interface after
  // the fixture is gone.
  std::jthread canceller([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ui_.request_stop();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(download_update(services(), url(), target_file()));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_FALSE(std::filesystem::exists(target_file()));
  EXPECT_EQ(ui_.calls().back(), (UiCall{"download_closed", "", ""}));
  EXPECT_EQ(app_.log_messages(), std::vector<std::string>{"دانلود آپدیت لغو شد"});
}

TEST_F(Download, TheSpeedIsTheCountOverTheElapsedTime) {
  serve_body(bytes_of_length(16384));
  const SteppingClock clock(app_.clock().now());
  // Only the clock is exchanged; log and paths stay those of the test program. Both locals must
  // outlive the download that uses them.
  const base::Context context{app_.context().log, clock, app_.context().paths};
  EXPECT_TRUE(
      download_update(UpdateServices{context, settings_, ui_, target_}, url(), target_file()));
  const auto progress = ui_.calls_of("download_progress");
  ASSERT_EQ(progress.size(), 2u);
  // One second after the start 8192 bytes arrived, two seconds after it 16384.
  EXPECT_EQ(progress[0].text, "50.0%|سرعت: 8.0 KB/s");
  EXPECT_EQ(progress[1].text, "100.0%|سرعت: 8.0 KB/s");
}

// The window still opens and closes, but without a total there is no percentage to show, so the
// progress call is left out altogether.
TEST_F(Download, WithoutALengthTheWindowIsNeverUpdated) {
  const std::string body = bytes_of_length(30000);
  const ChunkedServer chunked(body);
  EXPECT_TRUE(download_update(services(), chunked.url(), target_file()));
  EXPECT_EQ(test::read_text(target_file()), body);
  EXPECT_EQ(ui_.calls(), (std::vector<UiCall>{
                             {"download_window", "دانلود آپدیت", "📥 دانلود آپدیت در حال انجام..."},
                             {"download_closed", "", ""}}));
}

TEST_F(Download, ClosingTheWindowFailsTheDownloadAndRemovesThePartialFile) {
  serve_body(bytes_of_length(40000));
  // The 40000 bytes would make five pieces. The window closes after the first, so a second
  // progress call would mean that the download had gone on. Unlike a cancel, this ends as an error
  // in the log.
  ui_.close_download_window_after(1);
  EXPECT_FALSE(download_update(services(), url(), target_file()));
  EXPECT_EQ(ui_.calls_of("download_progress").size(), 1u);
  EXPECT_EQ(ui_.calls().back(), (UiCall{"download_closed", "", ""}));
  EXPECT_FALSE(std::filesystem::exists(target_file()));
  EXPECT_EQ(log_messages_at(app_, "ERROR"),
            std::vector<std::string>{"خطا در دانلود آپدیت: the progress window was closed"});
}

// No route is set up for the archive. The failure must show before the window opens and the file
// is created, so there is nothing to close or remove.
TEST_F(Download, AMissingArchiveFailsBeforeAnyWindowOrFile) {
  EXPECT_FALSE(download_update(services(), url(), target_file()));
  EXPECT_TRUE(ui_.calls().empty());
  EXPECT_FALSE(std::filesystem::exists(target_file()));
  ASSERT_EQ(log_messages_at(app_, "ERROR").size(), 1u);
  EXPECT_TRUE(log_messages_at(app_, "ERROR")[0].starts_with("خطا در دانلود آپدیت: "));
}

TEST_F(Download, AConnectionLostMidBodyFailsAndClosesTheWindow) {
  test::FakeRoute route;
  route.body = bytes_of_length(50000);
  // The connection ends before the announced length is reached. The bytes that did arrive must not
  // pass for a complete archive.
  route.close_mid_body = true;
  server_.serve("/updates/Reelnest-6.5.3.zip", std::move(route));
  EXPECT_FALSE(download_update(services(), url(), target_file()));
  EXPECT_EQ(ui_.calls().back(), (UiCall{"download_closed", "", ""}));
  EXPECT_EQ(log_messages_at(app_, "ERROR").size(), 1u);
}

TEST_F(Download, AnArchiveOutsideAVerifiedChannelIsNotFetched) {
  EXPECT_FALSE(
      download_update(services(), "http://reelnest.example/Reelnest-6.5.3.zip", target_file()));
  EXPECT_TRUE(ui_.calls().empty());
  EXPECT_EQ(log_messages_at(app_, "ERROR"),
            std::vector<std::string>{"خطا در دانلود آپدیت: آدرس سرور آپدیت باید HTTPS باشد: "
                                     "http://reelnest.example/Reelnest-6.5.3.zip"});
}

TEST_F(Download, AnArchiveBeyondTheCapIsRefusedAndLeavesNothing) {
  // The limit is inclusive: 20000 bytes pass and 20001 do not.
  target_.max_archive_bytes = 20000;
  serve_body(bytes_of_length(20000));
  EXPECT_TRUE(download_update(services(), url(), target_file())) << "the cap itself is accepted";
  // Removes the accepted archive, or the checks below would find it and could not tell whether a
  // refused one had left a file.
  std::filesystem::remove(target_file());

  const std::string refused =
      std::string("خطا در دانلود آپدیت: ") +
      "آرشیو آپدیت بزرگ‌تر از حد مجاز است (20000 بایت)";
  serve_body(bytes_of_length(20001));  // announced by its length: no window, no file
  EXPECT_FALSE(download_update(services(), url(), target_file()));
  EXPECT_FALSE(std::filesystem::exists(target_file()));
  // Counted before the next download, because an answer without a length opens its window before
  // its size is known.
  EXPECT_EQ(ui_.calls_of("download_window").size(), 1u) << "only the accepted one's";
  // With no announced length the limit can only be applied to the bytes as they arrive. It must
  // end in the same message as the refusal by length.
  const ChunkedServer unannounced(bytes_of_length(50000));  // stopped once past the cap
  EXPECT_FALSE(download_update(services(), unannounced.url(), target_file()));
  EXPECT_FALSE(std::filesystem::exists(target_file()));
  EXPECT_EQ(log_messages_at(app_, "ERROR"), (std::vector<std::string>{refused, refused}));
}

TEST_F(Download, ARedirectOffTheVerifiedChannelIsRefusedBeforeItIsFollowed) {
  app_.http().proxy = server_.base_url();  // would see the request to the other host
  server_.redirect("/updates/Reelnest-6.5.3.zip", "http://reelnest.example/Reelnest-6.5.3.zip");
  test::FakeRoute elsewhere;
  elsewhere.body = "zip bytes";
  // The other address would deliver a body, so following the redirect would end in success instead
  // of the expected error.
  server_.serve("/Reelnest-6.5.3.zip", elsewhere);
  EXPECT_FALSE(download_update(services(), url(), target_file()));
  EXPECT_EQ(server_.request_count("/Reelnest-6.5.3.zip"), 0);
  EXPECT_FALSE(std::filesystem::exists(target_file()));
  EXPECT_EQ(log_messages_at(app_, "ERROR"),
            std::vector<std::string>{"خطا در دانلود آپدیت: آدرس سرور آپدیت باید HTTPS باشد: "
                                     "http://reelnest.example/Reelnest-6.5.3.zip"});
}

TEST_F(Download, AFileThatCannotBeCreatedFails) {
  serve_body("zip bytes");
  // The parent folder does not exist and must not be created. The window is already open when the
  // file fails, so it has to be closed on this path too.
  const std::filesystem::path blocked = app_.app_data_dir() / "no-such-folder" / "a.zip";
  EXPECT_FALSE(download_update(services(), url(), blocked));
  EXPECT_EQ(ui_.calls().back(), (UiCall{"download_closed", "", ""}));
  EXPECT_EQ(log_messages_at(app_, "ERROR").size(), 1u);
}

}  // namespace
}  // namespace reelnest::update
