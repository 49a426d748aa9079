#pragma once

#include <string>
#include <vector>

#include "core/app/settings.h"
#include "support/fake_tmdb.h"
#include "window_fixture.h"

namespace reelnest::gui::test {

inline constexpr const char* GOONIES = "tt0089218";
inline constexpr const char* MATRIX = "tt0133093";
inline constexpr const char* BREAKING_BAD = "tt0903747";

// A main window whose builds go to the fake TMDB and its image server (a 500 x 750 JPEG for
// every poster), into the folder "films".
class BuildWindowTest : public WindowTest {
 protected:
  BuildWindowTest();

  // One link row per IMDb code.
  void set_links(const std::vector<std::string>& imdb_codes);
  // "🚀 ساخت پوشه و دانلود" with the fake servers as the settings.
  void start_build();
  // Lets the event loop run until a line of the operation log contains `text`.
  bool wait_for_line(const QString& text, int milliseconds = 60000);
  bool logged(const QString& text);

  reelnest::test::FakeTmdb tmdb_;
  base::Settings settings_;
  std::filesystem::path target_;
};

}  // namespace reelnest::gui::test
