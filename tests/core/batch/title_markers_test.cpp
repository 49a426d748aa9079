/*
 * Exercises the small marker files of a title folder: writing them, reading them back, finding a
 * folder by the code its marker holds, and recording that a build is complete. The tests build
 * their folders under one films directory of a test application, so a scan of that directory meets
 * only what the test put there. Most tests store raw bytes in a marker and then ask the readers,
 * which answer nullopt for content they can't use, while the writers report failure by throwing.
 * The last test swaps in file system steps that fail on request and checks that the folder still
 * counts as unfinished.
 */
#include "core/batch/title_markers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "core/base/utf8_path.h"
#include "core/batch/marker_scan.h"
#include "core/store/atomic_file.h"
#include "support/peak_memory.h"
#include "support/test_app.h"

namespace reelnest::batch {
namespace {

namespace fs = std::filesystem;

class TitleMarkers : public ::testing::Test {
 protected:
  // The name is UTF-8 text, and missing parents are made too, so "season box/Inception" gives two
  // levels below films.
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
  // The writer does not make the folder itself; a missing one is an error, not a silent success.
  EXPECT_ANY_THROW(write_title_markers(target() / "gone", "tt1", "sub"));
}

TEST_F(TitleMarkers, ModeIsStrippedButNotChecked) {
  const fs::path folder = make_folder("A");
  // An empty or blank file gives an empty mode, not nullopt: the marker is there, it just says
  // nothing. Letter case is kept, as DUBBED shows.
  const std::pair<std::string, std::string> cases[] = {
      {"  sub\r\n", "sub"}, {"\tDUBBED \n", "DUBBED"}, {"", ""}, {" \n ", ""}, {"دوبله", "دوبله"},
  };
  for (const auto& [content, mode] : cases) {
    test::write_text(folder / ".mode", content);
    EXPECT_EQ(read_mode_from_folder(folder), mode) << content;
  }
}

TEST_F(TitleMarkers, MissingOrUnreadableModeIsAbsent) {
  EXPECT_EQ(read_mode_from_folder(make_folder("no markers")), std::nullopt);
  EXPECT_EQ(read_mode_from_folder(target() / "no such folder"), std::nullopt);
  const fs::path not_utf8 = make_folder("not utf8");
  // The bytes ff and fe occur nowhere in UTF-8, so the whole content is refused, including the
  // readable letters before them.
  test::write_text(not_utf8 / ".mode", "su\xff\xfe");
  EXPECT_EQ(read_mode_from_folder(not_utf8), std::nullopt);
  const fs::path folder_marker = make_folder("marker is a folder");
  // A directory in the marker's place exists but can't be read as a file, so a check for existence
  // alone would not be enough.
  fs::create_directory(folder_marker / ".mode");
  EXPECT_EQ(read_mode_from_folder(folder_marker), std::nullopt);
}

TEST_F(TitleMarkers, ScanFindsTheFolderWhoseMarkerHoldsTheCode) {
  write_title_markers(make_folder("Other"), "tt12", "sub");
  const fs::path built = make_folder("Inception - تلقین (2010)");
  // The blanks around the code are stripped before it is compared.
  test::write_text(built / ".imdb_id", " tt1375666\n");
  // A plain file in the target holds the same code, but only folders are candidates.
  test::write_text(target() / "loose file", "tt1375666");
  EXPECT_EQ(find_existing_folder_by_imdb(app_.context(), target(), "tt1375666"), built);
  // "tt1" begins both stored codes, tt12 and tt1375666, so only a comparison of the whole code
  // finds nothing here.
  EXPECT_EQ(find_existing_folder_by_imdb(app_.context(), target(), "tt1"), std::nullopt);
  EXPECT_EQ(find_existing_folder_by_imdb(app_.context(), target(), "tt0000000"), std::nullopt);
}

TEST_F(TitleMarkers, ScanLooksOnlyOneLevelDeepAndSkipsBadMarkers) {
  // The matching folder is two levels below the target, and its parent has no marker of its own.
  const fs::path moved = make_folder("season box/Inception");
  write_title_markers(moved, "tt1375666", "sub");
  // Neither this marker nor the one below may end the scan with an exception; their folders are
  // passed over.
  fs::create_directory(make_folder("marker is a folder") / ".imdb_id");
  test::write_text(make_folder("not utf8") / ".imdb_id", "tt1375666\xff");
  EXPECT_EQ(find_existing_folder_by_imdb(app_.context(), target(), "tt1375666"), std::nullopt);
}

TEST_F(TitleMarkers, ScanWithoutAFolderOrCodeFindsNothing) {
  // This folder makes the cases below meaningful: a valid marker exists, yet an empty path, an
  // empty code, a file as target and a missing target all give nullopt without throwing.
  write_title_markers(make_folder("A"), "tt1", "sub");
  test::write_text(app_.root() / "a file", "");
  EXPECT_EQ(find_existing_folder_by_imdb(app_.context(), "", "tt1"), std::nullopt);
  EXPECT_EQ(find_existing_folder_by_imdb(app_.context(), target(), ""), std::nullopt);
  EXPECT_EQ(find_existing_folder_by_imdb(app_.context(), app_.root() / "a file", "tt1"),
            std::nullopt);
  EXPECT_EQ(find_existing_folder_by_imdb(app_.context(), app_.root() / "missing", "tt1"),
            std::nullopt);
}

TEST_F(TitleMarkers, AMarkerLargerThanTheCapIsNoMarkerAndIsNeverReadWhole) {
  // Sparse: three gigabytes the disk does not hold, read whole they would fill the memory.
  const fs::path huge = make_folder("huge");
  for (const std::string_view name : {IMDB_ID_MARKER, MODE_MARKER, COMPLETION_MARKER}) {
    test::write_text(huge / name, "tt1375666\n");
    // The file keeps its valid first line and grows with zero bytes, so a reader that judged only
    // the beginning would accept it. The shift needs the ULL suffix, as 3 << 30 does not fit a
    // 32-bit int.
    fs::resize_file(huge / name, 3ULL << 30);
  }
  // At the cap it is still a marker; one byte more and it is not.
  const fs::path at_cap = make_folder("at cap");
  // The code has 9 characters, so the padding brings this file to exactly the cap: 9 + 4087 =
  // 4096. The mode below has 3 characters and gets 4094 blanks, which makes 4097, one too many.
  test::write_text(at_cap / ".imdb_id", "tt1375666" + std::string(MAX_MARKER_BYTES - 9, ' '));
  test::write_text(at_cap / ".mode", "sub" + std::string(MAX_MARKER_BYTES - 2, ' '));

  // The peak is taken before the scan so that memory used earlier does not count. The 64 MiB
  // allowed below is far less than one of the 3 GiB markers.
  const long long peak_before = test::peak_memory_bytes();
  const std::vector<FoundTitleFolder> found =
      find_title_folders(app_.context(), target(), "tt1375666");
  EXPECT_LT(test::peak_memory_bytes() - peak_before, 64LL << 20);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].path, at_cap);
  // The folder is still found by its code; only its oversized mode is treated as absent.
  EXPECT_EQ(found[0].mode, std::nullopt);
  EXPECT_EQ(read_mode_from_folder(huge), std::nullopt);
  EXPECT_EQ(read_completion_marker(huge), std::nullopt);

  // Each marker too large is told once per look, in the order the folders are listed.
  const std::vector<std::string> messages = app_.log_messages();
  for (const fs::path& marker : {huge / ".imdb_id", at_cap / ".mode"}) {
    EXPECT_EQ(std::count(messages.begin(), messages.end(),
                         "فایل نشانه " + base::utf8_of(marker) +
                             " بزرگ‌تر از 4096 بایت است و خوانده نشد."),
              1)
        << marker;
  }
}

}  // namespace
}  // namespace reelnest::batch

namespace reelnest::batch {
namespace {

// Fails the step named `failing` ("flush", "sync" or "rename") and remembers the temporary
// file the completion marker was staged under.
class FailingSteps final : public platform::FileSystemSteps {
 public:
  explicit FailingSteps(std::string failing) : failing_(std::move(failing)) {}
  void flush_file_data(const fs::path& file) override {
    take("flush");
    platform::system_file_steps().flush_file_data(file);
  }
  void sync_folder(const fs::path& folder) override {
    take("sync");
    platform::system_file_steps().sync_folder(folder);
  }
  void rename(const fs::path& from, const fs::path& to) override {
    // Recorded before the step can throw, so the test knows the temporary name even when the
    // rename is the step that fails.
    staged = from;
    take("rename");
    platform::system_file_steps().rename(from, to);
  }
  fs::path staged;

 private:
  // Throws before the real step runs, so a failing step changes nothing on disk. An empty
  // `failing_` matches none of the steps and lets them all through.
  void take(const std::string& step) const {
    if (step == failing_) {
      throw std::system_error(std::make_error_code(std::errc::io_error), step);
    }
  }
  std::string failing_;
};

TEST_F(TitleMarkers, ACompletionMarkerThatCannotBeMadeDurableLeavesTheFolderUnfinished) {
  const fs::path folder = make_folder("Inception");
  write_title_markers(folder, "tt1375666", "sub");
  test::write_text(folder / "Inception_1.jpg", "jpeg");
  // All rounds use the same folder, so each one also relies on the round before having left
  // nothing behind.
  for (const std::string step : {"flush", "sync", "rename"}) {
    SCOPED_TRACE(step);
    FailingSteps steps(step);
    EXPECT_THROW(write_completion_marker(folder, {"icon"}, steps), std::system_error);
    // Unfinished, as the next build of the title finds and finishes it, with nothing left over.
    const std::vector<FoundTitleFolder> found =
        find_title_folders(app_.context(), target(), "tt1375666");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].completion, std::nullopt);
    // The three entries are the two markers and the picture; a fourth would be a leftover
    // temporary file or a completion marker.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
    if (!steps.staged.empty()) {
      // Staged under a name the sweep of leftovers knows, should the program be killed.
      EXPECT_TRUE(store::is_temporary_file_name(base::utf8_of(steps.staged.filename())));
    }
  }
  FailingSteps none("");
  write_completion_marker(folder, {"icon", "trailer"}, none);
  EXPECT_EQ(read_completion_marker(folder), (std::vector<std::string>{"icon", "trailer"}));
  // The completion marker is now the fourth entry, and no temporary file stays beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4);
}

}  // namespace
}  // namespace reelnest::batch
