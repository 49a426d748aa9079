/*
 * Checks the small text files .imdb_id and .mode that tie a folder to its title: they are written,
 * read back, and then searched for by code. The fixture keeps the title folders under target(),
 * inside the test application's root. A test first makes its folder, then writes markers through
 * write_title_markers or as raw text when the content has to be odd, and then reads or scans.
 */
#include "core/batch/title_markers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/utf8_path.h"
#include "core/batch/marker_scan.h"
#include "support/test_app.h"

namespace reelnest::batch {
namespace {

namespace fs = std::filesystem;

class TitleMarkers : public ::testing::Test {
 protected:
  // Creates target() too on first use, and a name with a slash makes nested folders. Names are
  // UTF-8 and go through path_from_utf8, as many hold Persian text.
  fs::path make_folder(const std::string& name) const {
    const fs::path folder = target() / base::path_from_utf8(name);
    fs::create_directories(folder);
    return folder;
  }
  fs::path target() const { return app_.root() / "films"; }
  test::TestApp app_;
};

TEST_F(TitleMarkers, WrittenAsBareTextAndReadBack) {
  const fs::path folder = make_folder("Inception - تلقین (2010) ⭐8.4 - [اکشن] - دوبله");
  write_title_markers(folder, "tt1375666", "dub");
  EXPECT_EQ(test::read_text(folder / ".imdb_id"), "tt1375666");
  EXPECT_EQ(test::read_text(folder / ".mode"), "dub");
  EXPECT_EQ(read_marker(folder, IMDB_ID_MARKER), "tt1375666");
  EXPECT_EQ(read_mode_from_folder(folder), "dub");
}

TEST_F(TitleMarkers, WritingIntoAMissingFolderFails) {
  EXPECT_ANY_THROW(write_title_markers(target() / "gone", "tt1", "sub"));
}

// Only the white space around the word goes; case and unknown words are kept. An empty file gives
// an empty string, which differs from the absent value that a missing file gives.
TEST_F(TitleMarkers, ModeIsStrippedButNotChecked) {
  const fs::path folder = make_folder("A");
  const std::pair<std::string, std::string> cases[] = {
      {"  sub\r\n", "sub"}, {"\tDUBBED \n", "DUBBED"}, {"", ""}, {" \n ", ""}, {"دوبله", "دوبله"},
  };
  for (const auto& [content, mode] : cases) {
    test::write_text(folder / ".mode", content);
    EXPECT_EQ(read_mode_from_folder(folder), mode) << content;
  }
}

// The bytes 0xFF and 0xFE occur in no valid UTF-8 text, and a folder named .mode cannot be read as
// a file. Both have to give an absent mode, not an exception.
TEST_F(TitleMarkers, MissingOrUnreadableModeIsAbsent) {
  EXPECT_EQ(read_mode_from_folder(make_folder("no markers")), std::nullopt);
  EXPECT_EQ(read_mode_from_folder(target() / "no such folder"), std::nullopt);
  const fs::path not_utf8 = make_folder("not utf8");
  test::write_text(not_utf8 / ".mode", "su\xff\xfe");
  EXPECT_EQ(read_mode_from_folder(not_utf8), std::nullopt);
  const fs::path folder_marker = make_folder("marker is a folder");
  fs::create_directory(folder_marker / ".mode");
  EXPECT_EQ(read_mode_from_folder(folder_marker), std::nullopt);
}

// The stripped marker text decides, not the folder name, and a plain file directly in the target
// is no candidate even if it holds the code. "tt1" begins both stored codes, tt12 and tt1375666,
// so finding nothing for it shows that whole codes are compared.
TEST_F(TitleMarkers, ScanFindsTheFolderWhoseMarkerHoldsTheCode) {
  write_title_markers(make_folder("Other"), "tt12", "sub");
  const fs::path built = make_folder("Inception - تلقین (2010)");
  test::write_text(built / ".imdb_id", " tt1375666\n");
  test::write_text(target() / "loose file", "tt1375666");
  EXPECT_EQ(find_existing_folder_by_imdb(app_.context(), target(), "tt1375666"), built);
  EXPECT_EQ(find_existing_folder_by_imdb(app_.context(), target(), "tt1"), std::nullopt);
  EXPECT_EQ(find_existing_folder_by_imdb(app_.context(), target(), "tt0000000"), std::nullopt);
}

// The only valid match lies two levels down, in season box/Inception. The two bad markers must be
// passed over without an exception ending the scan.
TEST_F(TitleMarkers, ScanLooksOnlyOneLevelDeepAndSkipsBadMarkers) {
  const fs::path moved = make_folder("season box/Inception");
  write_title_markers(moved, "tt1375666", "sub");
  fs::create_directory(make_folder("marker is a folder") / ".imdb_id");
  test::write_text(make_folder("not utf8") / ".imdb_id", "tt1375666\xff");
  EXPECT_EQ(find_existing_folder_by_imdb(app_.context(), target(), "tt1375666"), std::nullopt);
}

TEST_F(TitleMarkers, ScanWithoutAFolderOrCodeFindsNothing) {
  write_title_markers(make_folder("A"), "tt1", "sub");
  test::write_text(app_.root() / "a file", "");
  EXPECT_EQ(find_existing_folder_by_imdb(app_.context(), "", "tt1"), std::nullopt);
  EXPECT_EQ(find_existing_folder_by_imdb(app_.context(), target(), ""), std::nullopt);
  EXPECT_EQ(find_existing_folder_by_imdb(app_.context(), app_.root() / "a file", "tt1"),
            std::nullopt);
  EXPECT_EQ(find_existing_folder_by_imdb(app_.context(), app_.root() / "missing", "tt1"),
            std::nullopt);
}

}  // namespace
}  // namespace reelnest::batch
