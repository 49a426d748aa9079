#pragma once

#include <filesystem>

#include "core/app/settings.h"
#include "support/fake_tmdb.h"

namespace reelnest::gui::test {

// Serves a plain 500 x 750 JPEG for every poster and portrait of the fake TMDB.
void serve_plain_posters(reelnest::test::FakeTmdb& tmdb);

// Writes the user's settings file with the fake servers' TMDB, image and translation addresses
// and no proxy: the build button reads them from there when it is pressed.
void write_fake_server_settings(const base::Settings& fake,
                                const std::filesystem::path& user_settings_file);

}  // namespace reelnest::gui::test
