/*
 * Runs the real command line program as a child process and checks what its user would see: exit
 * status, both output streams, the folders on disk and the requests that reach the fake servers.
 * The fixture supplies the working folder, the application data and the fake TMDB server, and
 * environment variables point the program at them. One helper runs the program to its end, while a
 * second leaves it running so that a test can wait for some output and then interrupt it. Runs
 * that share a fixture also share stored state, which the tests about repeated and pending posts
 * depend on.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "batch_run_fixture.h"
#include "core/base/utf8_path.h"
#include "core/batch/imdb_index.h"
#include "core/store/title_history.h"
#include "support/bot_api_text_rules.h"
#include "support/command_run.h"
#include "support/fake_bot_api.h"
#include "support/fake_tmdb.h"
#include "support/test_app.h"

namespace reelnest::batch {
namespace {

using test_support::imdb_link;

// The status is the exit code that the shell passes on from the program, or -1 when the shell did
// not exit normally.
struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// Runs reelnest-cli in the fixture's folder, with the fixture's application data directory and
// the fake servers as its settings.
CliRun run_cli(test_support::BatchRunFixture& f, const std::string& arguments,
               const std::string& input = "", const std::string& environment = "") {
  const auto root = f.app.root();
  // The file is written on every run, so without input the program reads an empty file and can't
  // wait at a terminal.
  test::write_text(root / "stdin.txt", input);
  const std::string base = f.tmdb.server().base_url();
  // The cd comes first so that the redirected files land in the fixture's folder. `environment`
  // follows the default settings, so a caller can add to them or override them. It and `arguments`
  // go into the shell text as they are, so callers must quote paths and links themselves.
  const std::string command =
      "cd " + test::shell_quoted(base::utf8_of(root)) +
      " && REELNEST_TMDB_API_KEY=" + test::FakeTmdb::API_KEY + " REELNEST_TMDB_API_BASE=" + base +
      " REELNEST_TMDB_IMAGE_BASE=" + base + " REELNEST_TRANSLATE_URL=" + base + " " + environment +
      " " + test::shell_quoted(REELNEST_CLI) + " " + arguments +
      " < stdin.txt > stdout.txt 2> stderr.txt";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::read_text(root / "stdout.txt"),
          test::read_text(root / "stderr.txt")};
}

// The requests that put something in the channel.
std::vector<test::BotApiRequest> sends(const test::FakeBotApi& api) {
  // Filtering by the "send" prefix leaves out checks such as getMe, so tests can count posts
  // alone.
  std::vector<test::BotApiRequest> sent;
  for (const test::BotApiRequest& request : api.requests()) {
    if (request.method.starts_with("send")) {
      sent.push_back(request);
    }
  }
  return sent;
}

// Reduces requests to their method names in order of arrival, so one comparison covers both kind
// and count.
std::vector<std::string> methods_of(const std::vector<test::BotApiRequest>& requests) {
  std::vector<std::string> methods;
  for (const test::BotApiRequest& request : requests) {
    methods.push_back(request.method);
  }
  return methods;
}

TEST(ReelnestCli, BuildsTheSameFoldersAsTheWindow) {
  test_support::BatchRunFixture f;
  const std::string dest = "--dest " + test::shell_quoted(base::utf8_of(f.target));
  // One link comes as an argument and the other through standard input; the blank line after it
  // adds no third title, as the progress of 2/2 shows.
  const CliRun first = run_cli(
      f,
      "build " + dest + " " + test::shell_quoted(imdb_link(test_support::GOONIES)) + " --links -",
      imdb_link(test_support::BREAKING_BAD) + "\n\n");
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("] در حال ساخت پوشه: Breaking Bad\n"), std::string::npos);
  EXPECT_NE(first.out.find("پیشرفت: 2/2\n"), std::string::npos);
  EXPECT_NE(first.out.find("✅ عملیات موفق: پوشه فیلمها ساخته شد!"), std::string::npos);
  const auto series = f.title_folder("Breaking Bad - بریکینگ بد (2008)");
  EXPECT_TRUE(std::filesystem::exists(series / "Breaking Bad Sub S03" / "foldericon.ico"));
  EXPECT_TRUE(std::filesystem::exists(f.title_folder("The Goonies") / "The Goonies_1.jpg"));
  // The index is read through the fixture's own context, which shows that the child process saved
  // it in the same data directory.
  EXPECT_EQ(get_imdb_items(load_imdb_index(f.app.context()), "tt0089218").size(), 1u);
  EXPECT_EQ(store::load_history(f.app.context()).size(), 2u);
  // The program's connection pool: the run's requests share a few connections.
  EXPECT_LT(f.tmdb.server().connection_count() * 2, f.tmdb.server().total_requests());

  // A later run asks about the code it built; --no declines, an unknown code fails the run.
  const CliRun second =
      run_cli(f, "build " + dest + " --no " + test::shell_quoted(imdb_link(test_support::GOONIES)) +
                     " " + test::shell_quoted(imdb_link(test_support::UNKNOWN)));
  EXPECT_EQ(second.status, 1);
  // Questions and errors go to standard error, apart from the progress on standard output.
  EXPECT_NE(second.err.find("[?] فیلم تکراری\nاین IMDb قبلاً ذخیره شده است:\ntt0089218\n"),
            std::string::npos);
  EXPECT_NE(second.err.find("[error] خطا در پردازش فیلم\n"), std::string::npos);
  // Still the two folders of the first run: neither the declined title nor the unknown one left a
  // folder.
  EXPECT_EQ(f.folder_names().size(), 2u);

  const CliRun missing = run_cli(f, "build --dest /no/such/folder tt0089218");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("لطفاً یک مسیر معتبر برای ذخیره فایلها انتخاب کنید."),
            std::string::npos);
}

TEST(ReelnestCli, ATitleWithAFailedStepFailsTheRunAndIsNamed) {
  test_support::BatchRunFixture f;
  test::FakeRoute page;
  // The poster's address answers with a web page of more than 4000 bytes, so a reply is received
  // but it is no picture.
  page.body = "<html>" + std::string(4000, 'x') + "</html>";
  page.content_type = "text/html";
  f.tmdb.server().serve("/t/p/w500/eBU7gCjTCj9n2LTxvCSIXXOvHkD.jpg", page);

  const CliRun run = run_cli(f, "build --dest " + test::shell_quoted(base::utf8_of(f.target)) +
                                    " " + test::shell_quoted(imdb_link(test_support::GOONIES)));

  // The title counts as built and none as failed, yet the failed steps alone make the exit status
  // 1.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("built 1, skipped 0, failed 0; failed steps: The Goonies: composite, "
                         "poster\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out.find("✅ عملیات موفق"), std::string::npos);
  EXPECT_NE(
      run.out.find(
          "⚠️ عملیات پایان یافت: 1 فیلم ساخته شد، 1 مورد با "
          "خطا"),
      std::string::npos);

  // The relative name resolves in the fixture's folder, where run_cli has just written an empty
  // stdin.txt. Status 2 sets an unusable argument apart from status 1 for a run with failures.
  const CliRun not_an_image = run_cli(
      f, "build --dest " + test::shell_quoted(base::utf8_of(f.target)) + " --poster stdin.txt tt1");
  EXPECT_EQ(not_an_image.status, 2);
  EXPECT_NE(not_an_image.err.find("the poster file is not an image"), std::string::npos);
}

// reelnest-cli started in the background, as run_cli starts it, to be interrupted.
class RunningCli {
 public:
  // The exec in the command replaces the shell with the program, so `pid_` is the program's own
  // process. Without it a signal could reach only the shell. Input comes from /dev/null, so a
  // question can't hold the program up.
  RunningCli(test_support::BatchRunFixture& f, const std::string& arguments,
             const std::string& environment = "")
      : root_(f.app.root()) {
    const std::string base = f.tmdb.server().base_url();
    const std::string command =
        "cd " + test::shell_quoted(base::utf8_of(root_)) +
        " && REELNEST_TMDB_API_KEY=" + test::FakeTmdb::API_KEY + " REELNEST_TMDB_API_BASE=" + base +
        " REELNEST_TMDB_IMAGE_BASE=" + base + " REELNEST_TRANSLATE_URL=" + base + " " +
        environment + " exec " + test::shell_quoted(REELNEST_CLI) + " " + arguments +
        " < /dev/null > stdout.txt 2> stderr.txt";
    // The command text is complete before the fork, so the child only has to start the shell.
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      // Reached only when the shell can't be started. _exit skips the exit handlers and buffered
      // output the child has inherited from the test process.
      _exit(127);
    }
  }
  ~RunningCli() {
    // A failed fork leaves -1, and kill with -1 would signal every process it is allowed to. A
    // child already waited for is left alone too, since its number may have been given to another
    // process.
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      // Waiting after the kill reaps the child, so it is gone before the fixture, declared earlier
      // in the tests, is destroyed.
      waitpid(pid_, nullptr, 0);
    }
  }

  // The file appears only once the shell has set up the redirection, so a missing one counts as no
  // output yet. Each call reads it anew.
  std::string out() const {
    std::error_code missing;
    return std::filesystem::exists(root_ / "stdout.txt", missing)
               ? test::read_text(root_ / "stdout.txt")
               : "";
  }
  std::string err() const {
    std::error_code missing;
    return std::filesystem::exists(root_ / "stderr.txt", missing)
               ? test::read_text(root_ / "stderr.txt")
               : "";
  }
  // Looks up to 2000 times with 5 ms between looks, so it gives up after 10 seconds or a little
  // more. The whole output is searched each time, so text that arrives in pieces is still found.
  bool wait_for_output(const std::string& text, bool on_stderr = false) const {
    for (int i = 0; i < 2000; ++i) {
      if ((on_stderr ? err() : out()).find(text) != std::string::npos) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void interrupt() const { kill(pid_, SIGINT); }
  // The exit status, or -1 when the program did not end by itself.
  int wait() {
    int status = 0;
    // Blocks without a time limit until the program ends.
    waitpid(pid_, &status, 0);
    // Tells the destructor that the process has been reaped and must not be signalled.
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::filesystem::path root_;
  pid_t pid_ = -1;
  bool ended_ = false;
};

TEST(ReelnestCli, CtrlCStopsTheRunAtItsNextSafePoint) {
  test_support::BatchRunFixture f;
  // The slow pictures keep the first title in progress long enough for the interrupt to arrive in
  // the middle of it.
  f.tmdb.delay_images(std::chrono::seconds(2));
  RunningCli cli(f, "build --dest " + test::shell_quoted(base::utf8_of(f.target)) + " " +
                        test::shell_quoted(imdb_link(test_support::GOONIES)) + " " +
                        test::shell_quoted(imdb_link(test_support::MATRIX)));
  ASSERT_TRUE(cli.wait_for_output("] در حال ساخت پوشه: The Goonies\n")) << cli.out();
  cli.interrupt();
  // 130 is 128 plus 2, the number of SIGINT. The program has to exit with it by itself; had the
  // signal killed it, wait() would give -1.
  EXPECT_EQ(cli.wait(), 130);
  const std::string out = cli.out();
  EXPECT_NE(out.find("⏹ عملیات متوقف شد: 0 از 2 فیلم ساخته شد\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("در حال پردازش لینک: " + imdb_link(test_support::MATRIX)), std::string::npos)
      << "no later title is started";
  EXPECT_EQ(out.find("✅ عملیات موفق"), std::string::npos);
  // The stopped title counts as not built, but its folder stays with its code marker.
  EXPECT_TRUE(std::filesystem::exists(f.title_folder("The Goonies") / ".imdb_id"));
}

TEST(ReelnestCli, ASecondCtrlCEndsItAtOnce) {
  test_support::BatchRunFixture f;
  // Every TMDB answer takes 2 s: the first interrupt comes during a lookup, which goes on.
  f.tmdb.server().set_latency(std::chrono::seconds(2));
  RunningCli cli(f, "build --dest " + test::shell_quoted(base::utf8_of(f.target)) + " " +
                        test::shell_quoted(imdb_link(test_support::GOONIES)));
  ASSERT_TRUE(cli.wait_for_output("مسیر ذخیره: ")) << cli.out();
  // The lookup has begun when TMDB has the request; before that a first interrupt stops the run
  // at once, cleanly, which is another test's case.
  const auto asked = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls for at most 10 seconds; the assertion after the loop tells a request that came from a
  // deadline that passed.
  while (f.tmdb.server().total_requests() == 0 && std::chrono::steady_clock::now() < asked) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GT(f.tmdb.server().total_requests(), 0) << cli.out();
  const auto start = std::chrono::steady_clock::now();
  cli.interrupt();
  // The pause gives the program time to take the first signal. Two pending signals of the same
  // kind would merge into one.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  cli.interrupt();
  EXPECT_EQ(cli.wait(), 130);
  // The answer under way takes 2 seconds, so an end within 1.2 seconds means that the program did
  // not wait for it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1200));
  // The closing report belongs to an orderly stop, which the second interrupt cuts short.
  EXPECT_EQ(cli.out().find("⏹ عملیات متوقف شد"), std::string::npos)
      << "ended, not stopped";
}

TEST(ReelnestCli, PostsEveryTitleBuiltToTheChannelInLinkOrder) {
  test_support::BatchRunFixture f;
  test::FakeBotApi api;
  // The variables are put before the program's name in the shell command, so they hold for that
  // run alone.
  const std::string telegram = std::string("REELNEST_TELEGRAM_BOT_TOKEN=") +
                               test::FakeBotApi::TOKEN + " REELNEST_TELEGRAM_CHAT_ID=@filmchannel" +
                               " REELNEST_TELEGRAM_API_BASE=" + api.base_url();
  const std::string links = "--dest " + test::shell_quoted(base::utf8_of(f.target)) + " " +
                            test::shell_quoted(imdb_link(test_support::GOONIES)) + " " +
                            test::shell_quoted(imdb_link(test_support::MATRIX));
  const CliRun first = run_cli(f, "build --telegram " + links, "", telegram);
  EXPECT_EQ(first.status, 0) << first.err;
  const auto requests = sends(api);
  ASSERT_EQ(methods_of(requests), (std::vector<std::string>{"sendMediaGroup", "sendMediaGroup"}));
  EXPECT_EQ(api.methods().front(), "getMe");  // the bot and channel were checked first
  for (const auto& [request, title] :
       {std::pair{requests[0], "The Goonies"}, std::pair{requests[1], "The Matrix"}}) {
    // An album's items travel as JSON text in one form field, and the caption is on the first
    // item.
    const store::Json media = store::Json::parse(request.fields.at("media"));
    const std::string shown = test::shown_text(media[0]["caption"], media[0]["caption_entities"]);
    EXPECT_NE(shown.find(std::string("🇬🇧 ") + title), std::string::npos);
    // No literal asterisk may reach the reader: the formatting travels as entities, which
    // shown_text turns into tags such as the closing bold tag looked for next.
    EXPECT_EQ(shown.find('*'), std::string::npos) << shown;
    EXPECT_NE(shown.find("</b>"), std::string::npos) << shown;
    EXPECT_EQ(request.files.size(), 2u);
  }
  EXPECT_NE(first.out.find("📤 در کانال تلگرام ارسال شد: tt0089218 https://t.me/filmchannel/100"),
            std::string::npos)
      << first.out;
  // The bot's token must appear in neither output stream.
  EXPECT_EQ(first.out.find(test::FakeBotApi::TOKEN), std::string::npos);
  EXPECT_EQ(first.err.find(test::FakeBotApi::TOKEN), std::string::npos);

  // Built again: the channel has both, so nothing is posted; with --repost a refusal fails the run.
  const CliRun again = run_cli(f, "build --yes --telegram " + links, "", telegram);
  EXPECT_EQ(again.status, 0) << again.err;
  // Still the two posts of the first run.
  EXPECT_EQ(sends(api).size(), 2u);
  EXPECT_NE(again.out.find("قبلاً در کانال تلگرام ارسال شده بود"), std::string::npos);
  // A refusal of the bot's rights during the run stops the posts: no request per title.
  api.queue_refusal("sendMediaGroup", 400, "Bad Request: not enough rights to send photos");
  const CliRun refused = run_cli(f, "build --yes --telegram --repost " + links, "", telegram);
  // The titles are built, but a post that was asked for and refused fails the run.
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find("❌ ارسال به کانال تلگرام ناموفق (tt0089218)"), std::string::npos)
      << refused.out;
  EXPECT_NE(refused.out.find("❌ ارسال به کانال تلگرام ناموفق (tt0133093): ارسال نشد؛ تلگرام ربات "
                             "یا کانال را نپذیرفته است"),
            std::string::npos)
      << refused.out;
  // The refused request counts as the third. The second title's post is given up without a
  // request, otherwise there would be four.
  EXPECT_EQ(sends(api).size(), 3u);
  // Three runs of two titles make six folders, since --yes builds a title again beside the folder
  // it already has.
  EXPECT_EQ(f.folder_names().size(), 6u);  // the refusal undid no build
}

// With posting on, a bot or channel Telegram refuses stops the run before its first title;
// Telegram out of reach builds the titles and keeps their posts unsent.
TEST(ReelnestCli, TheBotAndChannelAreCheckedBeforeAnyTitleIsBuilt) {
  // One fake server serves all the refusals, so a single check after the loop shows that none of
  // them posted anything.
  test::FakeBotApi api;
  const std::string links_of = " " + test::shell_quoted(imdb_link(test_support::GOONIES)) + " " +
                               test::shell_quoted(imdb_link(test_support::MATRIX));
  // Each case leaves out or spoils one setting. The wrong token comes without a channel as well,
  // yet the reason expected is the token, so that is judged first.
  const struct {
    const char* name;
    std::string environment;
    std::string reason;
  } refusals[] = {
      {"no token", "REELNEST_TELEGRAM_CHAT_ID=@filmchannel", "توکن ربات تلگرام تنظیم نشده است"},
      {"wrong token", "REELNEST_TELEGRAM_BOT_TOKEN=987654321:AAnotTheRightOne", "توکن ربات نادرست"},
      {"no channel", std::string("REELNEST_TELEGRAM_BOT_TOKEN=") + test::FakeBotApi::TOKEN,
       "کانال تنظیم نشده است"},
  };
  for (const auto& c : refusals) {
    // A new fixture for each case, so folders and request counts start at zero.
    test_support::BatchRunFixture f;
    const auto started = std::chrono::steady_clock::now();
    const CliRun run = run_cli(
        f, "build --telegram --dest " + test::shell_quoted(base::utf8_of(f.target)) + links_of, "",
        c.environment + " REELNEST_TELEGRAM_API_BASE=" + api.base_url());
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_NE(run.err.find("reelnest-cli: ارسال به کانال تلگرام ممکن نیست؛ هیچ عنوانی ساخته نشد: "),
              std::string::npos)
        << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.name << ": " << run.err;
    EXPECT_TRUE(f.folder_names().empty()) << c.name;
    // The refusal comes before the first lookup, so TMDB is not asked at all.
    EXPECT_EQ(f.tmdb.server().total_requests(), 0) << c.name;
    // A refusal is final, so the run must not spend time on long retries.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.name;
  }
  EXPECT_TRUE(sends(api).empty());

  test_support::BatchRunFixture f;
  // The API base names a local port with no fake server behind it, so the connection fails without
  // a real network being used.
  const CliRun offline = run_cli(
      f, "build --telegram --dest " + test::shell_quoted(base::utf8_of(f.target)) + links_of, "",
      std::string("REELNEST_TELEGRAM_BOT_TOKEN=") + test::FakeBotApi::TOKEN +
          " REELNEST_TELEGRAM_CHAT_ID=@filmchannel REELNEST_TELEGRAM_API_BASE=http://127.0.0.1:1");
  // Both titles are built, but their unsent posts still make the status 1.
  EXPECT_EQ(offline.status, 1);
  const std::string kept =
      "⚠️ تلگرام در دسترس نیست؛ عنوانها ساخته میشوند و "
      "ارسالشان "
      "میماند";
  EXPECT_NE(offline.err.find(kept), std::string::npos) << offline.err;
  EXPECT_EQ(f.folder_names().size(), 2u) << offline.err;
  EXPECT_NE(offline.out.find("❌ ارسال به کانال تلگرام ناموفق (tt0133093): تلگرام در دسترس نبود"),
            std::string::npos)
      << offline.out;
}

// Gives the complete settings for a working bot and channel. The values go into the shell command
// unquoted, so they must hold no blanks or shell characters.
std::string telegram_environment(const test::FakeBotApi& api) {
  return std::string("REELNEST_TELEGRAM_BOT_TOKEN=") + test::FakeBotApi::TOKEN +
         " REELNEST_TELEGRAM_CHAT_ID=@filmchannel REELNEST_TELEGRAM_API_BASE=" + api.base_url();
}

// The only title folder of the fixture's target, built by the CLI.
std::filesystem::path built_folder(test_support::BatchRunFixture& f, const std::string& code) {
  // Built without --telegram, so the channel has no record of the title and the test's first post
  // is a real one.
  const CliRun build = run_cli(f, "build --dest " + test::shell_quoted(base::utf8_of(f.target)) +
                                      " " + test::shell_quoted(imdb_link(code)));
  EXPECT_EQ(build.status, 0) << build.err;
  EXPECT_EQ(f.folder_names().size(), 1u);
  // at(0) throws when no folder was built, which ends the test; the expectations above only record
  // a failure and go on.
  return f.target / base::path_from_utf8(f.folder_names().at(0));
}

// Joins the caption with its entities, so tests search the text as a reader of the channel would
// see it.
std::string caption_of(const test::BotApiRequest& request) {
  const store::Json media = store::Json::parse(request.fields.at("media"));
  return test::shown_text(media[0]["caption"], media[0]["caption_entities"]);
}

TEST(ReelnestCliPost, PostsABuiltFolderFromItsMarkersAndPictures) {
  test_support::BatchRunFixture f;
  const std::filesystem::path folder = built_folder(f, test_support::MATRIX);
  const std::string quoted = test::shell_quoted(base::utf8_of(folder));
  test::FakeBotApi api;
  // The command gets only the folder; the title's code and mode have to come from its markers.
  const CliRun posted = run_cli(f, "post " + quoted, "", telegram_environment(api));
  EXPECT_EQ(posted.status, 0) << posted.err;
  ASSERT_EQ(methods_of(sends(api)), std::vector<std::string>{"sendMediaGroup"});
  const test::BotApiRequest album = sends(api)[0];
  EXPECT_EQ(album.files.size(), 2u);  // the poster and the info poster of the folder
  const std::string caption = caption_of(album);
  EXPECT_NE(caption.find("🇬🇧 The Matrix"), std::string::npos) << caption;
  EXPECT_NE(caption.find("زیرنویس فارسی"), std::string::npos) << caption;  // the folder's mode
  EXPECT_NE(posted.out.find("📤 در کانال تلگرام ارسال شد: tt0133093"), std::string::npos)
      << posted.out;
  EXPECT_EQ(f.folder_names().size(), 1u);  // nothing was built

  const CliRun again = run_cli(f, "post " + quoted, "", telegram_environment(api));
  // A title the channel already has is skipped, and that counts as success.
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("قبلاً در کانال تلگرام ارسال شده بود"), std::string::npos);
  EXPECT_EQ(sends(api).size(), 1u);
  const CliRun repost = run_cli(f, "post --repost " + quoted, "", telegram_environment(api));
  EXPECT_EQ(repost.status, 0) << repost.err;
  // --repost overrides the record of the earlier post, so a second album goes out.
  EXPECT_EQ(sends(api).size(), 2u);
}

// A folder that is no finished title folder is refused with its reason; the others still go.
TEST(ReelnestCliPost, RefusesAFolderWithoutMarkersOrUnfinished) {
  test_support::BatchRunFixture f;
  const std::filesystem::path folder = built_folder(f, test_support::MATRIX);
  const std::filesystem::path unfinished = f.target / "unfinished";
  // Without the recursive option only the files directly inside are copied, markers included, and
  // the new folder differs from the good one just by the change made next.
  std::filesystem::copy(folder, unfinished);
  // Without its completion marker the copy is a folder whose build has not finished.
  std::filesystem::remove(unfinished / ".reelnest-done");
  const std::filesystem::path bare = f.target / "bare";
  std::filesystem::create_directories(bare);
  const std::filesystem::path other_mode = f.target / "other";
  std::filesystem::copy(folder, other_mode);
  // Readable text but no known mode. The marker reader returns such text unchecked, so the post
  // command has to refuse it.
  test::write_text(other_mode / ".mode", "both");
  test::FakeBotApi api;
  // The good folder comes last, after four refused ones, so its single post shows that a refusal
  // does not end the command.
  const CliRun run = run_cli(f,
                             "post " + test::shell_quoted(base::utf8_of(bare)) + " " +
                                 test::shell_quoted(base::utf8_of(unfinished)) + " " +
                                 test::shell_quoted(base::utf8_of(other_mode)) + " " +
                                 test::shell_quoted(base::utf8_of(f.target / "missing")) + " " +
                                 test::shell_quoted(base::utf8_of(folder)),
                             "", telegram_environment(api));
  // One refused folder is enough to fail the command, although the good one was posted.
  EXPECT_EQ(run.status, 1);
  for (const char* reason :
       {"این پوشه، پوشه عنوانی ساخته‌شده نیست (نشانه .imdb_id "
        "ندارد)",
        "ساخت این پوشه تمام نشده است", "نوع ساخت این پوشه معلوم نیست", "پوشه پیدا نشد"}) {
    EXPECT_NE(run.err.find(std::string("reelnest-cli: ") + reason), std::string::npos)
        << reason << "\n"
        << run.err;
  }
  EXPECT_EQ(sends(api).size(), 1u);
}

// Telegram out of reach: the post is kept pending; `post --pending` sends it once it is back,
// and then nothing is left.
TEST(ReelnestCliPost, APostKeptUnsentIsSentByPostPending) {
  test_support::BatchRunFixture f;
  const std::filesystem::path folder = built_folder(f, test_support::MATRIX);
  // Nothing answers at this API base, so the attempt fails as out of reach rather than as a
  // refusal, and that is what keeps the post for later.
  const CliRun offline = run_cli(
      f, "post " + test::shell_quoted(base::utf8_of(folder)), "",
      std::string("REELNEST_TELEGRAM_BOT_TOKEN=") + test::FakeBotApi::TOKEN +
          " REELNEST_TELEGRAM_CHAT_ID=@filmchannel REELNEST_TELEGRAM_API_BASE=http://127.0.0.1:1");
  EXPECT_EQ(offline.status, 1);
  EXPECT_NE(offline.out.find("(tt0133093): تلگرام در دسترس نبود"), std::string::npos)
      << offline.out;

  test::FakeBotApi api;
  // The command names no folder: what to send comes from the application data saved by the failed
  // attempt.
  const CliRun pending = run_cli(f, "post --pending", "", telegram_environment(api));
  EXPECT_EQ(pending.status, 0) << pending.err;
  ASSERT_EQ(methods_of(sends(api)), std::vector<std::string>{"sendMediaGroup"});
  // The kept post still goes to the channel it was meant for.
  EXPECT_EQ(sends(api)[0].fields.at("chat_id"), "@filmchannel");
  EXPECT_NE(caption_of(sends(api)[0]).find("🇬🇧 The Matrix"), std::string::npos);
  const CliRun none = run_cli(f, "post --pending", "", telegram_environment(api));
  // Having nothing to send is a success, and the count below shows that the post was not sent
  // twice.
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_NE(none.out.find("هیچ ارسال مانده‌ای نیست."), std::string::npos)
      << none.out;
  EXPECT_EQ(sends(api).size(), 1u);
}

// Telegram's flood wait is shown while the CLI waits, and Ctrl+C ends it at once.
TEST(ReelnestCli, AFloodWaitIsShownAndCtrlCEndsItAtOnce) {
  test_support::BatchRunFixture f;
  test::FakeBotApi api;
  // The first album is refused with a wait of 120 seconds, far longer than the test would take if
  // the interrupt did not cut it short.
  api.queue_refusal("sendMediaGroup", 429, "Too Many Requests: retry after 120", 120);
  RunningCli cli(
      f,
      "build --telegram --dest " + test::shell_quoted(base::utf8_of(f.target)) + " " +
          test::shell_quoted(imdb_link(test_support::GOONIES)) + " " +
          test::shell_quoted(imdb_link(test_support::MATRIX)),
      std::string("REELNEST_TELEGRAM_BOT_TOKEN=") + test::FakeBotApi::TOKEN +
          " REELNEST_TELEGRAM_CHAT_ID=@filmchannel REELNEST_TELEGRAM_API_BASE=" + api.base_url());
  // The wait is announced on standard error, hence the second argument. Seeing it proves that the
  // program is waiting before the interrupt is sent.
  ASSERT_TRUE(cli.wait_for_output(" ثانیه صبر خواست…", true)) << cli.err();
  const auto start = std::chrono::steady_clock::now();
  cli.interrupt();
  EXPECT_EQ(cli.wait(), 130);
  // Under 2 seconds against a wait of 120: the sleep itself is broken off, not finished first.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // Only the first Persian digit is compared, because a count such as 120 or 119 begins with a one
  // either way.
  EXPECT_NE(cli.err().find("⏳ تلگرام ۱"), std::string::npos) << cli.err();
  // The second title never had its turn to post, but it is still reported as stopped.
  EXPECT_NE(cli.out().find("(tt0133093): ارسال به کانال متوقف شد."), std::string::npos)
      << cli.out();
  // Only the refused request was made: no retry after the interrupt and no attempt for the second
  // title.
  EXPECT_EQ(sends(api).size(), 1u);
}

}  // namespace
}  // namespace reelnest::batch
