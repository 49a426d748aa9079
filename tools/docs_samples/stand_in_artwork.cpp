/*
 * Draws simple posters and portraits and serves them as JPEGs under the addresses that the TMDB
 * fixtures name, so a sample build has artwork without any real film images. The fixture JSON
 * decides which paths are served, and the position in that list picks the variant, which in turn
 * fixes colour, moon and skyline. The routes must be registered before the build asks for them.
 * The drawing functions share no state, and callers can use them directly as well.
 */
#include "docs_samples/stand_in_artwork.h"

#include <array>
#include <filesystem>
#include <random>
#include <set>

#include "core/imaging/image_codec.h"
#include "core/imaging/shapes.h"
#include "core/store/json_text.h"

namespace reelnest::docs_samples {
namespace {

using imaging::Box;
using imaging::Raster;
using imaging::Rgba;

constexpr std::array<Rgba, 5> SKY_COLOURS{
    {{18, 84, 52}, {28, 48, 110}, {96, 30, 70}, {110, 60, 20}, {60, 30, 100}}};
constexpr Rgba NIGHT{6, 8, 14};
constexpr Rgba MOON{236, 228, 196};
constexpr Rgba WINDOW_LIGHT{250, 206, 110};

// TMDB's file sizes as the program asks for them (see the poster and actor-row addresses).
constexpr int POSTER_WIDTH = 500;
constexpr int POSTER_HEIGHT = 750;
constexpr int PORTRAIT_WIDTH = 185;
constexpr int PORTRAIT_HEIGHT = 278;
constexpr int JPEG_QUALITY = 90;

// Blends from `from` (t = 0) to `to` (t = 1) and drops the fraction. The subtraction is done in
// int, so it may be negative: mix(18, 6, 0.5) is 18 - 6 = 12. Keep t within 0 to 1, or the result
// may not fit a byte.
std::uint8_t mix(std::uint8_t from, std::uint8_t to, double t) {
  return static_cast<std::uint8_t>(from + (to - from) * t);
}

void fill_vertical_gradient(Raster& image, Rgba top, Rgba bottom) {
  for (int y = 0; y < image.height; ++y) {
    // Dividing by height - 1 makes the last row exactly the bottom colour; an image of one row
    // would otherwise divide by zero.
    const double t = image.height > 1 ? static_cast<double>(y) / (image.height - 1) : 0.0;
    imaging::fill_span(
        image, y, 0, image.width - 1,
        {mix(top.r, bottom.r, t), mix(top.g, bottom.g, t), mix(top.b, bottom.b, t), 255});
  }
}

void draw_skyline(Raster& image, std::mt19937& random) {
  // For a 500 by 750 poster, buildings are 31 to 71 pixels wide and 93 to 300 high, both ends
  // included.
  std::uniform_int_distribution<int> building_width(image.width / 16, image.width / 7);
  std::uniform_int_distribution<int> building_height(image.height / 8, image.height * 2 / 5);
  std::bernoulli_distribution lit(0.3);
  // A poster 500 wide gets windows of 8 pixels. The minimum of 2 keeps the steps of the window
  // loops above zero on tiny images, where they would never end.
  const int window = std::max(2, image.width / 60);
  for (int x = 0; x < image.width;) {
    // Width, height and window lights come from one generator, so changing the order or number of
    // draws changes every building that follows.
    const int w = building_width(random);
    const int top = image.height - building_height(random);
    // Box edges are inclusive, hence the - 1. The last building may reach past the right edge of
    // the image.
    imaging::fill_rectangle(image, {x, top, x + w - 1, image.height - 1}, NIGHT);
    for (int wy = top + window * 2; wy < image.height - window * 2; wy += window * 3) {
      for (int wx = x + window; wx + window < x + w - window; wx += window * 2) {
        if (lit(random)) {
          imaging::fill_rectangle(image, {wx, wy, wx + window - 1, wy + window - 1}, WINDOW_LIGHT);
        }
      }
    }
    x += w + window;
  }
}

void serve_jpeg(test::FakeHttpServer& server, const std::string& path, const Raster& image) {
  test::FakeRoute route;
  route.body = imaging::encode_jpeg(image, JPEG_QUALITY);
  route.content_type = "image/jpeg";
  server.serve(path, std::move(route));
}

store::Json fixture_json(const std::string& imdb_id, const char* file) {
  const auto relative = std::filesystem::path("tmdb") / imdb_id / file;
  return store::parse_json(test::fixture_bytes(relative));
}

void add_path(std::vector<std::string>& paths, const store::Json& value) {
  // Fixtures may hold null or lack a path, and callers pass null for a missing key; such entries
  // add nothing.
  if (value.is_string() && !value.get<std::string>().empty()) {
    paths.push_back(value.get<std::string>());
  }
}

// Poster and backdrop paths in the order the fixtures name them, each once.
std::vector<std::string> artwork_paths(const std::string& imdb_id) {
  std::vector<std::string> paths;
  for (const char* file : {"images_en.json", "images_fa.json"}) {
    const store::Json images = fixture_json(imdb_id, file);
    for (const char* kind : {"posters", "backdrops"}) {
      for (const auto& image : images.value(kind, store::Json::array())) {
        add_path(paths, image.value("file_path", store::Json()));
      }
    }
  }
  // The order of the files matters: a path's place in the list becomes its variant, so reordering
  // them changes which picture each path gets.
  for (const char* file : {"details_fa.json", "details_en.json"}) {
    const store::Json details = fixture_json(imdb_id, file);
    add_path(paths, details.value("poster_path", store::Json()));
    add_path(paths, details.value("backdrop_path", store::Json()));
    for (const auto& season : details.value("seasons", store::Json::array())) {
      add_path(paths, season.value("poster_path", store::Json()));
    }
  }
  std::vector<std::string> unique;
  std::set<std::string> seen;
  for (auto& path : paths) {
    // insert copies the path into the set before it is moved to the result, and reports false for
    // a repeat. The first occurrence keeps its place, which a plain set would lose by sorting.
    if (seen.insert(path).second) {
      unique.push_back(std::move(path));
    }
  }
  return unique;
}

}  // namespace

Raster stand_in_poster(int width, int height, int variant) {
  Raster image(width, height, 3);
  // Variants beyond the fifth reuse the colours. 0 and 5 share a sky but differ in the moon's
  // place and the skyline.
  const Rgba sky = SKY_COLOURS[static_cast<std::size_t>(variant) % SKY_COLOURS.size()];
  fill_vertical_gradient(image, sky, NIGHT);
  const int radius = width / 5;
  // The moon takes one of four places, from 3/8 to 6/8 of the width: at width 500, variant 0 puts
  // its centre at 187 and variant 3 at 375. With a radius of a fifth of the width it stays inside
  // the image.
  const int moon_x = width * (3 + variant % 4) / 8;
  const int moon_y = height / 4;
  imaging::fill_ellipse(image, {moon_x - radius, moon_y - radius, moon_x + radius, moon_y + radius},
                        MOON);
  // Seeding from the variant makes the same variant draw the same skyline in every run.
  std::mt19937 random(static_cast<std::mt19937::result_type>(variant + 1));
  draw_skyline(image, random);
  return image;
}

Raster stand_in_portrait(int width, int height, int variant) {
  Raster image(width, height, 3);
  const Rgba tone = SKY_COLOURS[static_cast<std::size_t>(variant) % SKY_COLOURS.size()];
  // The top is the tone blended halfway to white, 18 becoming 136, so the dark head stands out
  // against it.
  fill_vertical_gradient(
      image, {mix(tone.r, 255, 0.5), mix(tone.g, 255, 0.5), mix(tone.b, 255, 0.5), 255}, tone);
  const Box head{width * 3 / 10, height * 18 / 100, width * 7 / 10, height * 52 / 100};
  // The ellipse ends at 140% of the height, 389 for a portrait of 278, so only its upper part
  // shows, as shoulders cut off by the lower edge.
  const Box shoulders{width / 10, height * 58 / 100, width * 9 / 10, height * 140 / 100};
  imaging::fill_ellipse(image, head, NIGHT);
  imaging::fill_ellipse(image, shoulders, NIGHT);
  return image;
}

void serve_stand_in_artwork(test::FakeHttpServer& server, const std::string& imdb_id) {
  int variant = 0;
  for (const std::string& path : artwork_paths(imdb_id)) {
    // The path is joined without a separator, so it must bring its own leading slash. The variant
    // rises with each path.
    serve_jpeg(server, "/t/p/w500" + path, stand_in_poster(POSTER_WIDTH, POSTER_HEIGHT, variant++));
  }
  variant = 0;
  for (const auto& actor :
       fixture_json(imdb_id, "credits.json").value("cast", store::Json::array())) {
    // An actor without a picture gets no route and uses up no variant, so the portraits served
    // stay numbered without gaps.
    const store::Json profile = actor.value("profile_path", store::Json());
    if (profile.is_string() && !profile.get<std::string>().empty()) {
      serve_jpeg(server, "/t/p/w185" + profile.get<std::string>(),
                 stand_in_portrait(PORTRAIT_WIDTH, PORTRAIT_HEIGHT, variant++));
    }
  }
}

}  // namespace reelnest::docs_samples
