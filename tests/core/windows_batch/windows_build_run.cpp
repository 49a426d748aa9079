/*
 * Runs the Linux program against the fixture's fake server, giving the files a Windows run is
 * compared with. Both runs take their variables from server_environment, so they see the same
 * server and the same seed.
 */
#include "windows_build_run.h"

#include <cstdlib>
#include <filesystem>

#include "core/base/utf8_path.h"
#include "support/command_run.h"
#include "support/fake_tmdb.h"
#include "wine_prefix.h"

namespace reelnest::batch::test_support {

namespace fs = std::filesystem;

std::string server_environment(BatchRunFixture& f) {
  const std::string base = f.tmdb.server().base_url();
  return std::string("REELNEST_TMDB_API_KEY=") + test::FakeTmdb::API_KEY +
         " REELNEST_TMDB_API_BASE=" + base + " REELNEST_TMDB_IMAGE_BASE=" + base +
         " REELNEST_TRANSLATE_URL=" + base + " " + TEST_SEED;
}

int run_linux_cli(BatchRunFixture& f, const std::string& links) {
  for (const char* file : {"i.png", "icon.ico"}) {
    fs::copy_file(fs::path(REELNEST_WINDOWS_DIST) / "resources" / file, f.app.root() / file,
                  fs::copy_options::overwrite_existing);
  }
  // `links` goes in unquoted so that the shell splits it into separate arguments. The `cd` comes
  // first, which puts linux.txt in the fixture's folder.
  const std::string command = "cd " + test::shell_quoted(base::utf8_of(f.app.root())) + " && " +
                              server_environment(f) + " " + test::shell_quoted(REELNEST_CLI) +
                              " build --dest " + test::shell_quoted(base::utf8_of(f.target)) + " " +
                              links + " > linux.txt 2>&1";
  return exit_status(std::system(command.c_str()));
}

}  // namespace reelnest::batch::test_support
