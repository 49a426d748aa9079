#include <gtest/gtest.h>

#include <filesystem>

#include "core/update/archive_extraction.h"
#include "core/update/release_program.h"
#include "core/update/update_services.h"
#include "support/test_app.h"

namespace reelnest::update {
namespace {

namespace fs = std::filesystem;

// The release zip scripts/make-windows-zip makes beside the Windows program's folder is an
// update the program takes both programs from, as Windows names them, whatever the running
// window is called.
TEST(WindowsRelease, TheZipCarriesBothProgramsTheUpdateTakes) {
  test::TestApp app;
  const fs::path folder = app.root() / "release";
  extract_zip_archive(app.context(), fs::path(REELNEST_WINDOWS_DIST ".zip"), folder,
                      MAX_EXTRACTED_BYTES);

  const ProgramNaming windows{".exe", true};
  const ReleasePrograms programs = find_release_programs(folder, windows, "Reelnest (1).exe");
  ASSERT_TRUE(programs.window && programs.cli);
  EXPECT_EQ(*programs.window, folder / "reelnest.exe");
  EXPECT_EQ(*programs.cli, folder / "reelnest-cli.exe");
  // The posters' fonts and Qt's Persian texts travel with the programs.
  for (const char* file : {"resources/fonts/NotoSansArabic-Bold.ttf", "resources/icon.ico",
                           "translations/qtbase_fa.qm", "qt.conf"}) {
    EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
  }
}

}  // namespace
}  // namespace reelnest::update
