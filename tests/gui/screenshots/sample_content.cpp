/*
 * Prepares what the screenshots show: a build caught in mid-run, a local advertisement site, a
 * filled history and a record of the last title built. The build is the program's own, started by
 * a click on the window's button, but the settings file written first points it at a fake TMDB
 * server owned by the window. The site's environment() hands the program its address, and the
 * sample data goes into the context or folder the caller gives.
 */
#include "screenshots/sample_content.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>

#include "core/base/utf8_path.h"
#include "core/batch/fact_table.h"
#include "core/batch/last_title_record.h"
#include "core/batch/title_markers.h"
#include "core/imaging/image_codec.h"
#include "core/imaging/raster.h"
#include "core/store/title_history.h"
#include "gui/batch/save_card.h"
#include "gui/kit/link_list.h"
#include "gui/kit/rounded_progress_bar.h"
#include "gui/shell/main_window.h"
#include "support/fake_http_server.h"
#include "support/fake_tmdb.h"
#include "support/test_app.h"

namespace reelnest::gui::screenshots {
namespace {

// Keeps the fake TMDB alive as long as the window whose build uses it.
class SampleTitleServer : public QObject {
 public:
  explicit SampleTitleServer(QObject* parent) : QObject(parent) {}
  test::FakeTmdb tmdb;
};

// Handles events until the condition holds and tells whether it did in time. The condition is
// tested before the clock, so one that already holds succeeds even with a limit of 0.
bool run_until(const std::function<bool()>& reached, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!reached()) {
    if (timer.elapsed() > milliseconds) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

}  // namespace

bool start_sample_build(gui::MainWindow& window, const base::Context& context) {
  auto* server = new SampleTitleServer(&window);
  imaging::Raster image(500, 750, 3);
  for (int y = 0; y < image.height; ++y) {
    imaging::fill_span(image, y, 0, image.width - 1, {40, 90, 150, 255});
  }
  test::FakeRoute poster;
  poster.body = imaging::encode_jpeg(image, 90);
  poster.content_type = "image/jpeg";
  server->tmdb.serve_images(poster);
  // Slow posters keep the build under way while the picture is taken.
  server->tmdb.delay_images(std::chrono::milliseconds(1000));

  const base::Settings settings = server->tmdb.settings();
  store::Json file = store::Json::object();
  file["tmdb_api_key"] = settings.tmdb_api_key;
  file["tmdb_api_base"] = settings.tmdb_api_base;
  file["tmdb_image_base"] = settings.tmdb_image_base;
  file["translate_url"] = settings.translate_url;
  // Written before the click below, so that the build finds the fake server's addresses and not
  // the public ones.
  test::write_text(context.paths.user_settings_file, file.dump());
  const auto target = context.paths.app_data_dir / "films";
  std::filesystem::create_directories(target);
  window.save_card().entry_save_path().setText(QString::fromStdString(base::utf8_of(target)));

  LinkList& links = window.link_list();
  const char* const codes[] = {"tt0089218", "tt0133093", "tt0903747"};
  // Rows the window already has are reused: with one row at the start, two are added.
  while (links.url_entries().size() < std::size(codes)) {
    links.add_url_field();
  }
  for (std::size_t i = 0; i < std::size(codes); ++i) {
    links.url_entries()[i].entry->setText(
        QStringLiteral("https://www.imdb.com/title/%1/").arg(QLatin1String(codes[i])));
  }
  window.build_button().click();
  // The bar starts moving with the first poster result: capture it a moment into that.
  RoundedProgressBar& bar = window.progress_bar();
  // Two limits apply: up to 60 seconds for the bar to start, then 2 seconds for it to pass 0.4. On
  // false the build may still be running; nothing here stops it.
  if (!run_until([&bar] { return bar.animating(); }, 60000)) {
    return false;
  }
  return run_until([&bar] { return bar.shown_value() > 0.4; }, 2000);
}

// The class declares the server before the address, so the server is built first and can be asked
// for its URL.
SampleAdvertisementSite::SampleAdvertisementSite()
    : server_(std::make_unique<test::FakeHttpServer>()), base_url_(server_->base_url()) {
  test::FakeRoute page;
  page.content_type = "text/html; charset=utf-8";
  page.body =
      "<html><body><p>🎁 نسخه حرفه‌ای ریلنست با ۳۰٪ تخفیف؛ همین "
      "حالا "
      "تهیه "
      "کنید!</p></body></html>";
  server_->serve("/reelnestad-text.html", page);
}

// Defined here, where FakeHttpServer is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
SampleAdvertisementSite::~SampleAdvertisementSite() = default;

app::EnvironmentLookup SampleAdvertisementSite::environment() const {
  // The lookup holds its own copy of the address and can outlive this object, but the address is
  // answered only while the server lives.
  return [site = base_url_](const char* name) -> std::optional<std::string> {
    if (std::string_view(name) == "REELNEST_SITE_URL") {
      return site;
    }
    if (std::string_view(name) == "REELNEST_TMDB_API_KEY") {
      return std::string("0123456789abcdef0123456789abcdef");  // no first-start prompt
    }
    return app::process_environment(name);
  };
}

void write_sample_history(const base::Context& context) {
  store::save_history(context, store::parse_json(R"([
    {"title_fa": "تلقین", "title_en": "Inception", "imdb_code": "tt1375666", "year": "2010",
     "date": "2026-03-14 15:09:26"},
    {"title_fa": "بریکینگ بد", "title_en": "Breaking Bad", "imdb_code": "tt0903747",
     "year": "2008", "date": "2026-03-13 21:40:02"},
    {"title_fa": "رستگاری در شاوشنک", "title_en": "The Shawshank Redemption",
     "imdb_code": "tt0111161", "year": "1994", "date": "2026-03-12 09:15:47"},
    {"title_fa": "جدایی نادر از سیمین", "title_en": "A Separation", "imdb_code": "tt1832382",
     "year": "2011", "date": "2026-03-10 18:03:11"}
  ])"));
}

store::Json sample_posted_title(const std::filesystem::path& folder) {
  const std::filesystem::path title_folder = folder / "Inception - تلقین (2010)";
  std::filesystem::create_directories(title_folder);
  // The same "sub" as in sample_last_title(), so that the folder and the record agree.
  batch::write_title_markers(title_folder, "tt1375666", "sub");
  const imaging::Raster image(200, 300, 3, 90);
  test::write_text(title_folder / "Inception_1.jpg", imaging::encode_jpeg(image, 80));
  test::write_text(title_folder / "composite_Inception_1.jpg", imaging::encode_jpeg(image, 80));
  store::Json record = sample_last_title();
  batch::attach_first_poster(record, title_folder / "Inception_1.jpg", title_folder);
  return record;
}

store::Json sample_last_title() {
  const store::Json title = test::fixture_json("batch/inception.json");
  return batch::make_last_movie_info(title, batch::make_info_dict(title), "sub");
}

}  // namespace reelnest::gui::screenshots
