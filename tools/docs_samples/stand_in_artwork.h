#pragma once

#include <string>

#include "core/imaging/raster.h"
#include "support/fake_http_server.h"

// The project holds none of TMDB's artwork, so the fake image server shows drawn stand-ins:
// every poster a night sky with a moon over a skyline, every actor a silhouette.
namespace reelnest::docs_samples {

// `variant` picks the colours and the skyline, so the posters of one title differ.
imaging::Raster stand_in_poster(int width, int height, int variant);
imaging::Raster stand_in_portrait(int width, int height, int variant);

// Serves a stand-in JPEG for every poster, backdrop and actor portrait that the fixtures of
// `imdb_id` (tests/fixtures/tmdb) name, at the sizes the program asks the image server for.
void serve_stand_in_artwork(test::FakeHttpServer& server, const std::string& imdb_id);

}  // namespace reelnest::docs_samples
