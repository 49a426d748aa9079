#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>

#include "core/imaging/poster_assets.h"

namespace reelnest::imaging {

// What a poster job draws with and where it fetches from, beyond the job's own values.
struct PosterStudio {
  const PosterAssets& assets;
  RandomEngine& random;
  std::string image_base;  // the TMDB image server, e.g. "https://image.tmdb.org"
  // How the job waits between download tries (tests keep the time instead of sleeping); empty:
  // it sleeps, cut short by a stop.
  std::function<void(std::chrono::milliseconds)> wait{};
  // A stop asked for here ends the download tries: the one running and the waits between them.
  std::stop_token stop{};
};

}  // namespace reelnest::imaging
