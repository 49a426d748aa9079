#include "build_window_fixture.h"

#include <QLineEdit>

#include "core/base/utf8_path.h"
#include "core/imaging/image_codec.h"
#include "core/imaging/raster.h"
#include "core/store/json_text.h"
#include "gui/batch/batch_actions.h"
#include "gui/batch/save_card.h"
#include "gui/kit/link_list.h"
#include "support/test_app.h"

namespace reelnest::gui::test {

BuildWindowTest::BuildWindowTest() : settings_(tmdb_.settings()), target_(app_.root() / "films") {
  imaging::Raster image(500, 750, 3);
  for (int y = 0; y < image.height; ++y) {
    imaging::fill_span(image, y, 0, image.width - 1, {40, 90, 150, 255});
  }
  reelnest::test::FakeRoute poster;
  poster.body = imaging::encode_jpeg(image, 90);
  poster.content_type = "image/jpeg";
  tmdb_.serve_images(poster);
  std::filesystem::create_directories(target_);
  // The build button reads the settings from the user's file when it is pressed.
  store::Json file = store::Json::object();
  file["tmdb_api_key"] = settings_.tmdb_api_key;
  file["tmdb_api_base"] = settings_.tmdb_api_base;
  file["tmdb_image_base"] = settings_.tmdb_image_base;
  file["translate_url"] = settings_.translate_url;
  file["proxy"] = "";
  reelnest::test::write_text(app_.context().paths.user_settings_file, file.dump());
  window().save_card().entry_save_path().setText(QString::fromStdString(base::utf8_of(target_)));
}

void BuildWindowTest::set_links(const std::vector<std::string>& imdb_codes) {
  LinkList& links = window().link_list();
  while (links.url_entries().size() < imdb_codes.size()) {
    links.add_url_field();
  }
  for (std::size_t i = 0; i < imdb_codes.size(); ++i) {
    links.url_entries()[i].entry->setText(
        QString::fromStdString("https://reelnest.example/title/" + imdb_codes[i] + "/"));
  }
}

void BuildWindowTest::start_build() {
  save_movies(window(), app_.context(), settings_, state_);
}

bool BuildWindowTest::logged(const QString& text) {
  return log_lines().join(QLatin1Char('\n')).contains(text);
}

bool BuildWindowTest::wait_for_line(const QString& text, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!logged(text)) {
    if (timer.elapsed() > milliseconds) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

}  // namespace reelnest::gui::test
