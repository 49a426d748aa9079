/*
 * Prepares what a window build needs from outside: poster images on the fake server and a settings
 * file that points to the fake servers.
 */
#include "fake_build_servers.h"

#include "core/imaging/image_codec.h"
#include "core/imaging/raster.h"
#include "core/store/json_text.h"
#include "support/test_app.h"

namespace reelnest::gui::test {

void serve_plain_posters(reelnest::test::FakeTmdb& tmdb) {
  imaging::Raster image(500, 750, 3);
  for (int y = 0; y < image.height; ++y) {
    imaging::fill_span(image, y, 0, image.width - 1, {40, 90, 150, 255});
  }
  reelnest::test::FakeRoute poster;
  // A really encoded picture, so code that decodes a poster has valid image data to work on.
  poster.body = imaging::encode_jpeg(image, 90);
  poster.content_type = "image/jpeg";
  tmdb.serve_images(poster);
}

void write_fake_server_settings(const base::Settings& fake,
                                const std::filesystem::path& user_settings_file) {
  store::Json file = store::Json::object();
  file["tmdb_api_key"] = fake.tmdb_api_key;
  file["tmdb_api_base"] = fake.tmdb_api_base;
  file["tmdb_image_base"] = fake.tmdb_image_base;
  file["translate_url"] = fake.translate_url;
  file["proxy"] = "";
  // The settings folder may not exist yet in a fresh test directory; an existing one is left as it
  // is.
  std::filesystem::create_directories(user_settings_file.parent_path());
  reelnest::test::write_text(user_settings_file, file.dump());
}

}  // namespace reelnest::gui::test
