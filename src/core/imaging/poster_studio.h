#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "core/imaging/poster_assets.h"

namespace reelnest::imaging {

// What a poster job draws with and where it fetches from, beyond the job's own values.
struct PosterStudio {
  const PosterAssets& assets;
  RandomEngine& random;
  std::string image_base;  // the TMDB image server, e.g. "https://image.tmdb.org"
  // How the job waits between download tries (tests keep the time instead of sleeping).
  std::function<void(std::chrono::milliseconds)> wait = [](std::chrono::milliseconds pause) {
    std::this_thread::sleep_for(pause);
  };
};

}  // namespace reelnest::imaging
