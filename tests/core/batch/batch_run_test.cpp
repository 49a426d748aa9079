/*
 * Runs whole batches against the fake TMDB and checks what they leave behind: title and season
 * folders, marker files, images, the duplicate index, the history, the log and the calls made on
 * the user interface. Most tests change the fixture's request, settings or state, call run and
 * then read the disk and the fakes. Tests that run twice depend on what the first run stored, and
 * they clear the processed codes to imitate a new start of the program. The last test checks the
 * choice of season posters alone, without a run.
 */
#include "core/batch/batch_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "batch_run_fixture.h"
#include "core/base/utf8_path.h"
#include "core/batch/imdb_index.h"
#include "core/batch/season_folders.h"
#include "core/imaging/image_codec.h"
#include "core/imaging/raster.h"
#include "core/metadata/metadata_cache.h"
#include "core/store/atomic_file.h"
#include "core/store/title_history.h"
#include "support/test_app.h"

namespace reelnest::batch {
namespace {

using test_support::BatchRunFixture;
using test_support::imdb_link;

// The complete folder names a "sub" run gives: title, Persian title, year, rating, genres and the
// word for the mode. Tests that plant a folder beforehand need the exact name, because the run has
// to meet it under the name it would choose itself.
const std::string GOONIES_FOLDER =
    "The Goonies - The Goonies (1985) ⭐7.5 - [ماجراجویی, کمدی, خانوادگی] - زیرنویس";
const std::string BREAKING_BAD_FOLDER =
    "Breaking Bad - بریکینگ بد (2008) ⭐8.9 - [درام, جنایی, Soap] - زیرنویس";

// The names hold Persian letters and a star sign. On Windows a path made from a plain narrow
// string is read in the system's code page, so the UTF-8 has to be converted explicitly.
std::filesystem::path under(const std::filesystem::path& folder, const std::string& name) {
  return folder / base::path_from_utf8(name);
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void expect_image_size(const std::filesystem::path& file, int width, int height) {
  SCOPED_TRACE(base::utf8_of(file));
  const imaging::Raster image = imaging::read_image_file(file);
  EXPECT_EQ(image.width, width);
  EXPECT_EQ(image.height, height);
}

void expect_folder_icon(const std::filesystem::path& folder) {
  SCOPED_TRACE(base::utf8_of(folder));
  const std::string ico = test::read_text(folder / "foldericon.ico");
  // Guards the look at the header below. A failed ASSERT leaves only this helper, not the test
  // that called it.
  ASSERT_GE(ico.size(), 6u);
  // The length is given because the literal holds zero bytes: without it std::string would stop at
  // the first one and be empty.
  EXPECT_EQ(ico.substr(0, 4), std::string("\0\0\1\0", 4));
  EXPECT_NE(test::read_text(folder / "desktop.ini").find("IconResource=foldericon.ico"),
            std::string::npos);
}

// Absolute as the system writes it (on Windows with its drive).
const std::string A_PLAIN_FILE = base::utf8_of(
    std::filesystem::absolute(base::path_from_utf8(REELNEST_FIXTURES_DIR "/batch/inception.json")));

// The process's working folder is `folder` while the object lives.
class WorkingFolder {
 public:
  // The old folder is read in the initialiser, before the body changes it. The working folder
  // belongs to the whole process, so a change left in place would reach later tests too.
  explicit WorkingFolder(const std::filesystem::path& folder)
      : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  // A copy would restore the folder a second time, at the end of its own life.
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  // Runs also when a failed ASSERT returns early from the test.
  ~WorkingFolder() { std::filesystem::current_path(before_); }

 private:
  std::filesystem::path before_;
};

TEST(BatchRun, StartChecksStopTheRunBeforeAnything) {
  struct Case {
    std::vector<std::string> links;
    std::string save_path;
    std::string message;
  };
  // An empty save_path here means the fixture's own valid folder is kept, so the first two cases
  // can fail only on their links. The two-space path does replace it and tests a blank location. A
  // right-to-left mark alone counts as a blank link, and the last message shows the path without
  // the spaces around it.
  const std::vector<Case> cases = {
      {{"   "}, "", "لطفاً لینکهای فیلم را وارد کنید."},
      {{"", " \t", "\u200f"}, "", "لطفاً لینکهای فیلم را وارد کنید."},
      {{imdb_link(test_support::GOONIES)},
       "  ",
       "لطفاً یک مسیر معتبر برای ذخیره فایلها انتخاب کنید."},
      {{imdb_link(test_support::GOONIES)},
       "/no/such/folder",
       "لطفاً یک مسیر معتبر برای ذخیره فایلها انتخاب کنید."},
      {{imdb_link(test_support::GOONIES)},
       " " + A_PLAIN_FILE + " ",
       "مسیر ذخیره یک فایل است، نه پوشه: " + A_PLAIN_FILE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    BatchRunFixture f;
    if (!c.save_path.empty()) {
      f.request.save_path = c.save_path;
    }
    // Set so the check below can show that a refused run leaves the custom poster alone, whereas a
    // run that reaches its end resets it.
    f.state.custom_poster_path = f.app.root() / "poster.jpg";
    const BatchOutcome outcome = f.run(c.links);
    EXPECT_FALSE(outcome.started);
    // Compares the complete list of calls, so the error box must be the only thing the interface
    // was asked to do.
    EXPECT_EQ(f.ui.calls(), (std::vector<test::UiCall>{{"error", "خطا", c.message}}));
    EXPECT_TRUE(f.state.custom_poster_path.has_value());
    EXPECT_TRUE(f.folder_names().empty());
    EXPECT_EQ(f.tmdb.tmdb_requests(), 0);
  }
}

// The index keeps full paths: a folder named relative to the working folder would be another
// folder for a run started elsewhere.
TEST(BatchRun, ARelativeSaveLocationIsMadeAbsoluteAtTheStart) {
  // The second spelling has outer spaces, a dot, a step back and a closing slash, and still has to
  // end up as the same folder as plain "films".
  for (const std::string typed : {"films", " ./films/../films/ "}) {
    SCOPED_TRACE(typed);
    BatchRunFixture f;
    f.request.save_path = typed;
    {
      // The block restores the old working folder before the checks, so the stored path has to be
      // right without it.
      const WorkingFolder in_root(f.app.root());
      ASSERT_EQ(f.run({imdb_link(test_support::GOONIES)}).built, 1);
    }
    const auto built = under(f.target, GOONIES_FOLDER);
    ASSERT_TRUE(built.is_absolute());
    EXPECT_EQ(get_imdb_items(load_imdb_index(f.app.context()), "tt0089218"),
              (std::vector<ImdbIndexEntry>{{base::utf8_of(built), "sub"}}));
    EXPECT_EQ(f.state.last_movie_folder, built);
  }
}

TEST(BatchRun, BuildsEveryTitleOfABatch) {
  BatchRunFixture f;
  const std::string unknown = imdb_link(test_support::UNKNOWN);
  // Seven rows: two are blank, two titles are built, the repeated Goonies link is skipped despite
  // its outer spaces, and two fail, one for an unknown code and one for having no code. That gives
  // 2 + 1 + 2 = 5 counted rows.
  const BatchOutcome outcome =
      f.run({imdb_link(test_support::GOONIES), "", imdb_link(test_support::BREAKING_BAD), unknown,
             " \t", "  " + imdb_link(test_support::GOONIES) + " ", "no code here"});
  // The empty rows are passed over: neither built, nor skipped, nor failed.
  EXPECT_EQ(outcome.built, 2);
  EXPECT_EQ(outcome.skipped, 1);
  EXPECT_EQ(outcome.failed, 2);
  EXPECT_FALSE(outcome.all_succeeded());
  EXPECT_EQ(f.folder_names(), (std::vector<std::string>{BREAKING_BAD_FOLDER, GOONIES_FOLDER}));

  const auto goonies = under(f.target, GOONIES_FOLDER);
  EXPECT_EQ(test::read_text(goonies / ".imdb_id"), "tt0089218");
  EXPECT_EQ(test::read_text(goonies / ".mode"), "sub");
  // The title's poster comes out 32 pixels wider and higher than the served 500 x 750, while the
  // foldericon.jpg of a season below keeps the served size.
  expect_image_size(goonies / "The Goonies_1.jpg", 532, 782);
  expect_image_size(goonies / "composite_The Goonies_1.jpg", 2024, 1524);
  expect_folder_icon(goonies);

  const auto series = under(f.target, BREAKING_BAD_FOLDER);
  for (const char* season :
       {"Breaking Bad Sub S01", "Breaking Bad Sub S02", "Breaking Bad Sub S03"}) {
    const auto folder = series / season;
    expect_image_size(folder / "foldericon.jpg", 500, 750);
    expect_folder_icon(folder);
  }
  // The fixture serves three seasons, so a fourth folder would mean the count came from elsewhere.
  EXPECT_FALSE(std::filesystem::exists(series / "Breaking Bad Sub S04"));
  // rfind with position 0 can match only at the start, so a result of 0 means "starts with". The
  // same form is used for the error texts below.
  EXPECT_EQ(test::read_text(under(series, "بریکینگ بد - تیزر.url")).rfind("[InternetShortcut]", 0),
            0u);
  expect_folder_icon(series);

  // The duplicate index (read through the encrypted store) and the history, newest first.
  const store::Json index = load_imdb_index(f.app.context());
  EXPECT_EQ(get_imdb_items(index, "tt0089218"),
            (std::vector<ImdbIndexEntry>{{base::utf8_of(goonies), "sub"}}));
  EXPECT_EQ(get_imdb_items(index, "tt0903747"),
            (std::vector<ImdbIndexEntry>{{base::utf8_of(series), "sub"}}));
  const store::Json history = store::load_history(f.app.context());
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0]["imdb_code"], "tt0903747");
  EXPECT_EQ(history[1]["imdb_code"], "tt0089218");

  const std::vector<std::string> lines = f.ui.log_lines();
  // The tenth line already belongs to the next title, so the nine before it are everything the
  // first title logs, in this order. Work done ahead for later titles must not slip its lines in
  // between.
  const std::vector<std::string> goonies_lines(lines.begin(), lines.begin() + 10);
  EXPECT_EQ(goonies_lines, (std::vector<std::string>{
                               "در حال پردازش لینک: " + imdb_link(test_support::GOONIES),
                               "در حال دریافت اطلاعات: " + imdb_link(test_support::GOONIES),
                               "در حال اتصال به TMDB و دریافت اطلاعات فیلم...",
                               "اطلاعات فیلم دریافت شد: The Goonies / The Goonies",
                               "در حال ساخت پوشه: The Goonies",
                               "پوستر تکی برای پوستر ترکیبی استفاده شد",
                               "در حال دانلود پوستر شماره 1 ...",
                               "پوستر شماره 1 با موفقیت دانلود شد.",
                               "1 پوستر با موفقیت دانلود شد",
                               "در حال پردازش لینک: " + imdb_link(test_support::BREAKING_BAD),
                           }));
  EXPECT_TRUE(contains(lines, "فایل تیزر با موفقیت ساخته شد."));
  EXPECT_TRUE(contains(lines, "⛔ مورد تکراری رد شد (همان اجرا): tt0089218"));
  // The closing line counts built and failed titles only; the skipped repeat is not mentioned. The
  // custom poster is reset after it, even though none was set.
  EXPECT_EQ(
      std::vector<std::string>(lines.end() - 2, lines.end()),
      (std::vector<std::string>{
          "⚠️ عملیات پایان یافت: 2 فیلم ساخته شد، 2 مورد با "
          "خطا",
          "🗑 پوستر کاستوم ریست شد"}));

  const auto errors = f.ui.calls_of("error");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].title, "خطا در پردازش فیلم");
  // Only the start is compared, since the technical details that follow are not fixed text here.
  // The next check looks for the name of the failing step in them.
  EXPECT_EQ(errors[0].text.rfind("خطا در پردازش فیلم " + unknown +
                                     ":\nفیلم یا سریالی با این کد برای لینک " + unknown +
                                     " پیدا نشد.\n\nجزئیات خطا:\n",
                                 0),
            0u);
  EXPECT_NE(errors[0].text.find("get_movie_or_tv_info"), std::string::npos);
  EXPECT_EQ(errors[1].text.rfind(
                "خطا در پردازش فیلم no code here:\nکد IMDb از لینک no code here استخراج نشد.", 0),
            0u);
  EXPECT_TRUE(contains(lines, errors[1].text));
  EXPECT_TRUE(f.logged("حافظه پاکسازی شد"));
  // A new installation: the cache folder is made before the first lookup, so the first run
  // caches what it looked up.
  const auto log_lines = f.app.log_lines();
  EXPECT_EQ(std::count_if(log_lines.begin(), log_lines.end(),
                          [](const std::string& line) {
                            return line.find(" - ERROR - خطا در ذخیره کش: ") != std::string::npos;
                          }),
            0);
  for (const char* code : {"tt0089218", "tt0903747"}) {
    EXPECT_TRUE(std::filesystem::exists(
        metadata::get_cache_path(f.app.context(), std::string("movie_info_") + code)))
        << code;
  }

  // The counting pass counts the repeated link too, so the bar stops short of its maximum.
  EXPECT_EQ(f.ui.fake_progress_bar().maximum(), 3.0);
  EXPECT_EQ(f.ui.fake_progress_bar().get(), 2.0);
  // The series was the last title built, and the failed and skipped rows after it do not change
  // what the state remembers.
  EXPECT_EQ(f.state.last_movie_folder, series);
  ASSERT_TRUE(f.state.last_movie_info.has_value());
  EXPECT_EQ((*f.state.last_movie_info)["poster_path"],
            base::utf8_of(series / "Breaking Bad_1.jpg"));
  EXPECT_EQ(f.ui.calls_of("save_location").at(0).text, base::utf8_of(f.target));
}

TEST(BatchRun, AsksBeforeBuildingATitleOfAnEarlierRun) {
  BatchRunFixture f;
  const std::string link = imdb_link(test_support::GOONIES);
  f.run({link});
  const std::string first = base::utf8_of(under(f.target, GOONIES_FOLDER));

  // The index on disk is left alone, so it is what lets the restarted program recognise the title.
  const auto restart = [&f] {  // a new program run: its own codes and memo
    f.state.processed_imdb_ids.clear();
    f.state.lookup_memo = metadata::LookupMemo();
  };
  restart();
  f.ui.answer_next(true);
  // The mode stays "dub" for the third run as well, yet its question lists the subtitled folder
  // too: finished folders of both modes are asked about.
  f.request.dubsub_mode = "dub";
  f.run({link});
  // The full name is needed because two folders start with "The Goonies" by now, and title_folder
  // throws unless exactly one matches.
  const std::string second = base::utf8_of(f.title_folder(
      "The Goonies - The Goonies (1985) ⭐7.5 - [ماجراجویی, کمدی, خانوادگی] - دوبله"));

  restart();
  f.ui.answer_next(false);
  const BatchOutcome declined = f.run({link});
  EXPECT_EQ(declined.skipped, 1);
  EXPECT_EQ(f.folder_names().size(), 2u);

  const auto questions = f.ui.calls_of("ask");
  // The first run asked nothing, so index 1 is the third run's question. It lists both folders in
  // the order they were built, each with its mode.
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[1].title, "فیلم تکراری");
  EXPECT_EQ(questions[1].text, "این IMDb قبلاً ذخیره شده است:\ntt0089218\n\nموارد یافتشده:\n" +
                                   first + "  —  (زیرنویس)\n" + second +
                                   "  —  (دوبله)\n\nآیا مایلید پوشهٔ جدید ساخته شود؟");
  EXPECT_TRUE(contains(f.ui.log_lines(), "⛔ فیلم تکراری (IMDb): tt0089218 -> " + first +
                                             "  —  (زیرنویس)\n" + second + "  —  (دوبله)"));
}

// A run cut after a title's completion marker and before its index entry left such a folder.
TEST(BatchRun, ACompleteFolderKnownOnlyByItsMarkersJoinsTheIndexAndIsAskedAbout) {
  BatchRunFixture f;
  const auto marked = under(f.target, GOONIES_FOLDER);
  std::filesystem::create_directories(marked);
  test::write_text(marked / ".imdb_id", "tt0089218");
  // The folder's name ends with the word for subtitles while this marker says "dub". The question
  // and the index must show "dub", so the mode has to come from the marker and not from the name.
  test::write_text(marked / ".mode", "dub");
  // The marker is empty: that it exists is what tells a finished folder from one cut short.
  test::write_text(marked / ".reelnest-done", "");
  const std::vector<ImdbIndexEntry> listed{{base::utf8_of(marked), "dub"}};

  f.ui.answer_next(false);
  EXPECT_EQ(f.run({imdb_link(test_support::GOONIES)}).skipped, 1);
  ASSERT_EQ(f.ui.calls_of("ask").size(), 1u);
  EXPECT_NE(f.ui.calls_of("ask")[0].text.find(base::utf8_of(marked) + "  —  (دوبله)"),
            std::string::npos);
  // Declining must not create a folder, but the planted one still enters the index.
  EXPECT_EQ(f.folder_names().size(), 1u);
  EXPECT_EQ(get_imdb_items(load_imdb_index(f.app.context()), "tt0089218"), listed);

  f.state.processed_imdb_ids.clear();
  f.ui.answer_next(true);
  f.run({imdb_link(test_support::GOONIES)});
  // The finished folder already holds the plain name, so the new one gets a number. In the index
  // it follows the older entry, with the mode of this request.
  const auto built = under(f.target, GOONIES_FOLDER + " (2)");
  EXPECT_TRUE(std::filesystem::exists(built / "The Goonies_1.jpg"));
  EXPECT_EQ(
      get_imdb_items(load_imdb_index(f.app.context()), "tt0089218"),
      (std::vector<ImdbIndexEntry>{{base::utf8_of(marked), "dub"}, {base::utf8_of(built), "sub"}}));
}

TEST(BatchRun, AnUnfinishedFolderIsFinishedInPlaceAndOneOfAnotherKindIsNoBuiltTitle) {
  BatchRunFixture f;
  // Has the name and mode this run would give and lacks .reelnest-done, so the run continues in it
  // instead of asking or making a second folder.
  const auto unfinished = under(f.target, GOONIES_FOLDER);
  std::filesystem::create_directories(unfinished);
  test::write_text(unfinished / ".imdb_id", "tt0089218");
  test::write_text(unfinished / ".mode", "sub");
  // Unfinished as well, but of the other mode. It must neither raise a question nor be taken over,
  // and it gets no completion marker.
  const auto dubbed = f.target / "The Goonies dubbed, cut short";
  std::filesystem::create_directories(dubbed);
  test::write_text(dubbed / ".imdb_id", "tt0089218");
  test::write_text(dubbed / ".mode", "dub");

  EXPECT_TRUE(f.run({imdb_link(test_support::GOONIES)}).all_succeeded());

  EXPECT_TRUE(f.ui.calls_of("ask").empty());
  EXPECT_TRUE(contains(f.ui.log_lines(),
                       "ادامه ساخت پوشه نیمه‌کاره: " + GOONIES_FOLDER));
  EXPECT_FALSE(std::filesystem::exists(under(f.target, GOONIES_FOLDER + " (2)")));
  EXPECT_TRUE(std::filesystem::exists(unfinished / "The Goonies_1.jpg"));
  EXPECT_EQ(test::read_text(unfinished / ".reelnest-done"), "");
  EXPECT_EQ(get_imdb_items(load_imdb_index(f.app.context()), "tt0089218"),
            (std::vector<ImdbIndexEntry>{{base::utf8_of(unfinished), "sub"}}))
      << "the cut dubbed folder is not listed as built";
  EXPECT_FALSE(std::filesystem::exists(dubbed / ".reelnest-done"));
}

TEST(BatchRun, TheCustomPosterServesEveryTitleForOneRun) {
  BatchRunFixture f;
  imaging::Raster red(400, 600, 3);
  for (int y = 0; y < 600; ++y) {
    imaging::fill_span(red, y, 0, 399, {200, 20, 20, 255});
  }
  const auto custom = f.app.root() / "mine.jpg";
  // The file has to exist before the run. Red is used because the fake server's own posters are
  // blue, so the colour shows which image was taken.
  store::write_file_atomically(custom, imaging::encode_jpeg(red, 90));
  f.state.custom_poster_path = custom;
  EXPECT_TRUE(f.run({imdb_link(test_support::GOONIES), imdb_link(test_support::NO_IMAGES)})
                  .all_succeeded());
  EXPECT_TRUE(std::filesystem::exists(f.title_folder("The Goonies") / "The Goonies_1.jpg"));
  const auto no_images = f.title_folder("No Images");
  const imaging::Raster poster = imaging::read_image_file(no_images / "No Images_1.jpg");
  // Sampled in the middle, away from any border. JPEG does not keep colours exactly, so the checks
  // allow a range around the red of 200, 20, 20.
  const imaging::Rgb centre = poster.rgb(poster.width / 2, poster.height / 2);
  EXPECT_GT(centre.r, 150);
  EXPECT_LT(centre.g, 80);
  EXPECT_EQ(f.ui.fake_progress_bar().maximum(), 2.0);
  EXPECT_FALSE(f.state.custom_poster_path.has_value());
  EXPECT_EQ(f.ui.calls_of("no_custom_poster").size(), 1u);

  // The custom poster is gone after the first run, so this second one has nothing to use for a
  // title without images. The title is already in the index, which is why the question must be
  // answered with yes.
  f.state.processed_imdb_ids.clear();
  f.ui.answer_next(true);
  f.run({imdb_link(test_support::NO_IMAGES)});
  EXPECT_TRUE(contains(f.ui.log_lines(), "هیچ پوستری با موفقیت دانلود نشد"));
  EXPECT_TRUE(f.logged("هیچ پوستری با موفقیت دانلود نشد"));
}

TEST(BatchRun, SwitchesOffAndDubMode) {
  BatchRunFixture f;
  f.request.make_icon = false;
  f.request.trailer = false;
  f.request.dubsub_mode = "dub";
  f.run({imdb_link(test_support::BREAKING_BAD)});
  const auto series = f.title_folder("Breaking Bad");
  EXPECT_EQ(test::read_text(series / ".mode"), "dub");
  // Season folders are made with the icon switch off too, and carry "Dub" in their names; only the
  // icon files are left out.
  EXPECT_TRUE(std::filesystem::is_directory(series / "Breaking Bad Dub S03"));
  EXPECT_FALSE(std::filesystem::exists(series / "foldericon.ico"));
  EXPECT_FALSE(std::filesystem::exists(series / "Breaking Bad Dub S01" / "foldericon.jpg"));
  EXPECT_FALSE(std::filesystem::exists(under(series, "بریکینگ بد - تیزر.url")));
  EXPECT_FALSE(contains(f.ui.log_lines(), "فایل تیزر با موفقیت ساخته شد."));
}

// Neither the poster job, done ahead or at the title's turn, nor the run's own step writes a
// shortcut while the switch is off.
TEST(BatchRun, TheTrailerSwitchOffWritesNoShortcutAtAll) {
  for (const int prefetch : {0, 4}) {
    SCOPED_TRACE(prefetch);
    BatchRunFixture f;
    f.settings.prefetch_titles = prefetch;
    f.request.trailer = false;
    ASSERT_EQ(f.run({imdb_link(test_support::BREAKING_BAD), imdb_link(test_support::MATRIX)}).built,
              2);
    for (const char* title : {"Breaking Bad", "The Matrix"}) {
      // Looks at the entries directly inside the title's folder, not inside season folders.
      for (const auto& entry : std::filesystem::directory_iterator(f.title_folder(title))) {
        EXPECT_NE(entry.path().extension(), std::filesystem::path(".url")) << entry.path();
      }
    }
  }
}

TEST(BatchRun, TheDirectLinkGoesIntoEveryTitleFolder) {
  BatchRunFixture f;
  test::FakeRoute file;
  file.body = std::string(200000, 'x');
  file.content_type = "application/octet-stream";
  f.tmdb.server().serve("/files/extras.zip", file);
  // The outer spaces test that the link is trimmed before it is requested.
  f.request.direct_link = "  " + f.tmdb.server().url("/files/extras.zip") + " ";
  f.run({imdb_link(test_support::GOONIES), imdb_link(test_support::MATRIX)});
  for (const char* title : {"The Goonies", "The Matrix"}) {
    EXPECT_EQ(test::read_text(f.title_folder(title) / "extras.zip").size(), 200000u) << title;
  }
  // One request per title: the file is downloaded anew for each folder and not copied from the
  // first.
  EXPECT_EQ(f.tmdb.server().request_count("/files/extras.zip"), 2);
}

// A server may name the download after one of the title's own files: it gets a number and the
// title's file stays the program's.
TEST(BatchRun, TheDirectDownloadTakesNoNameOfTheTitlesOwnFiles) {
  struct Case {
    const char* code;
    const char* title;
    std::string served_name;
    std::string saved_as;
    std::string kept;  // the title's own file of that name
  };
  // Names are compared without regard to case, so ".IMDB_ID" clashes with ".imdb_id" even on a
  // file system that would keep both. The number goes before the extension, as in "desktop
  // (2).ini", but at the end of ".IMDB_ID", whose only dot is its first character. The last case
  // clashes with a season folder instead of a file.
  for (const Case& named : std::vector<Case>{
           {test_support::MATRIX, "The Matrix", ".IMDB_ID", ".IMDB_ID (2)", ".imdb_id"},
           {test_support::MATRIX, "The Matrix", "desktop.ini", "desktop (2).ini", "desktop.ini"},
           {test_support::MATRIX, "The Matrix", "the matrix_1.jpg", "the matrix_1 (2).jpg",
            "The Matrix_1.jpg"},
           {test_support::BREAKING_BAD, "Breaking Bad", "Breaking Bad Sub S02",
            "Breaking Bad Sub S02 (2)", "Breaking Bad Sub S02"}}) {
    BatchRunFixture f;
    test::FakeRoute file;
    file.body = "server bytes";
    file.content_type = "application/octet-stream";
    // The address ends in "/get/1", so the wanted name can come only from this header.
    file.headers = {{"Content-Disposition", "attachment; filename=\"" + named.served_name + "\""}};
    f.tmdb.server().serve("/get/1", file);
    f.request.direct_link = f.tmdb.server().url("/get/1");
    f.run({imdb_link(named.code)});
    const std::filesystem::path folder = f.title_folder(named.title);
    EXPECT_EQ(test::read_text(folder / named.saved_as), "server bytes") << named.served_name;
    EXPECT_TRUE(std::filesystem::exists(folder / named.kept)) << named.kept;
    // A folder has no text to compare, so for the season case its existence is enough.
    if (!std::filesystem::is_directory(folder / named.kept)) {
      EXPECT_NE(test::read_text(folder / named.kept), "server bytes") << named.kept;
    }
  }
}

TEST(BatchRun, EveryLinkFailingStillEndsTheRun) {
  BatchRunFixture f;
  f.settings.tmdb_api_key.clear();
  // No such file is made, but no title gets as far as a poster. The path is set to show that the
  // reset happens even when nothing was built.
  f.state.custom_poster_path = f.app.root() / "gone.jpg";
  const BatchOutcome outcome =
      f.run({imdb_link(test_support::GOONIES), imdb_link(test_support::MATRIX)});
  EXPECT_EQ(outcome.failed, 2);
  // Failing links do not count as a broken-off run: it still reaches its closing lines.
  EXPECT_TRUE(outcome.completed);
  const auto errors = f.ui.calls_of("error");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].text.find("kind: MissingApiKeyError"), std::string::npos);
  const auto lines = f.ui.log_lines();
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"❌ هیچ فیلمی ساخته نشد",
                                      "🗑 پوستر کاستوم ریست شد"}));
  EXPECT_FALSE(f.state.custom_poster_path.has_value());
  // With both links failing the maximum is 1, neither the number of links nor 0.
  EXPECT_EQ(f.ui.fake_progress_bar().maximum(), 1.0);
}

// Breaking Bad with two posters of its own: seasons 1 and 3 take the second, 2 and 4 the first
// (the poster rule), and seasons that share a poster have the same poster and icon files.
TEST(BatchRun, SeasonsThatShareAPosterHaveItsFilesAndTheOthersTheirOwn) {
  BatchRunFixture f;
  const auto jpeg_of = [](imaging::Rgb colour) {
    imaging::Raster image(500, 750, 3);
    for (int y = 0; y < image.height; ++y) {
      imaging::fill_span(image, y, 0, image.width - 1, {colour.r, colour.g, colour.b, 255});
    }
    return imaging::encode_jpeg(image, 90);
  };
  store::Json images{{"posters", store::Json::array()}, {"backdrops", store::Json::array()}};
  // The order matters: red is pushed first and blue second, and the rule picks by position in this
  // list.
  for (const auto& [path, colour] : {std::pair{"/first.jpg", imaging::Rgb{200, 30, 30}},
                                     std::pair{"/second.jpg", imaging::Rgb{30, 30, 200}}}) {
    images["posters"].push_back({{"file_path", path}});
    test::FakeRoute poster;
    poster.body = jpeg_of(colour);
    poster.content_type = "image/jpeg";
    f.tmdb.server().serve(std::string("/t/p/w500") + path, poster);
  }
  test::FakeRoute list;
  list.body = images.dump();
  f.tmdb.server().serve(test::FakeTmdb::title_path("tv", 1396, "/images"), list,
                        {{"language", "en"}});
  // The fixture's constructor has already served these pages with three seasons. Serving the same
  // path and language again replaces them, and a fourth season is needed to have two pairs that
  // share a poster.
  for (const char* language : {"fa", "en"}) {
    store::Json details = store::parse_json(store::read_whole_file(
        std::filesystem::path(REELNEST_FIXTURES_DIR) / "tmdb" / test_support::BREAKING_BAD /
        (std::string("details_") + language + ".json")));
    details["number_of_seasons"] = 4;
    test::FakeRoute route;
    route.body = details.dump();
    f.tmdb.server().serve(test::FakeTmdb::title_path("tv", 1396), route, {{"language", language}});
  }
  ASSERT_EQ(f.run({imdb_link(test_support::BREAKING_BAD)}).built, 1);
  const auto series = f.title_folder("Breaking Bad");
  const auto file = [&](int season, const char* name) {
    return test::read_text(series / ("Breaking Bad Sub S0" + std::to_string(season)) / name);
  };
  for (const char* name : {"foldericon.jpg", "foldericon.ico"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(file(1, name), file(3, name));
    EXPECT_EQ(file(2, name), file(4, name));
    // Without this check, four seasons with one and the same poster would pass the two comparisons
    // above.
    EXPECT_NE(file(1, name), file(2, name));
  }
  const imaging::Raster first = imaging::decode_image(file(2, "foldericon.jpg"));
  EXPECT_GT(first.rgb(250, 375).r, 150);  // season 2 has the first (red) poster
  for (int season = 1; season <= 4; ++season) {
    expect_folder_icon(series / ("Breaking Bad Sub S0" + std::to_string(season)));
  }
}

// With three plain posters, seasons 1 to 4 take the third, first, second and third, so the
// position counted from 0 is (season + 1) % 3. Seasons 5 and 9 both take the first. The formula
// would give the second for 9, so the cycle does not simply go on.
TEST(SeasonPoster, FollowsTheRuleForEverySeason) {
  const std::vector<std::string> plain = {"https://reelnest.example/p1.jpg",
                                          "https://reelnest.example/p2.jpg",
                                          "https://reelnest.example/p3.jpg"};
  // A poster marked language=fa goes to season 1 and is then left out, so seasons 2 and 3 both get
  // the one that remains.
  const std::vector<std::string> persian = {"https://reelnest.example/x.jpg?language=fa",
                                            "https://reelnest.example/p2.jpg"};
  struct Case {
    const std::vector<std::string>* posters;
    int season;
    std::string expected;
  };
  for (const Case& c : std::vector<Case>{{&plain, 1, plain[2]},
                                         {&plain, 2, plain[0]},
                                         {&plain, 3, plain[1]},
                                         {&plain, 4, plain[2]},
                                         {&plain, 5, plain[0]},
                                         {&plain, 9, plain[0]},
                                         {&persian, 1, persian[0]},
                                         {&persian, 2, persian[1]},
                                         {&persian, 3, persian[1]}}) {
    SCOPED_TRACE(c.season);
    EXPECT_EQ(choose_season_poster(*c.posters, c.season), c.expected);
  }
  // A single poster serves whatever season asks, and an empty list gives no poster instead of
  // failing.
  const std::vector<std::string> only_candidate = {"https://reelnest.example/fa.jpg"};
  EXPECT_EQ(choose_season_poster(only_candidate, 2), only_candidate[0]);
  EXPECT_EQ(choose_season_poster({}, 1), std::nullopt);
}

}  // namespace
}  // namespace reelnest::batch
