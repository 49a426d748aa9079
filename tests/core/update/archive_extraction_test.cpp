/*
 * Checks that an update archive can write only inside its target folder and only up to a size
 * limit. Entry names are first reduced to a confined relative path, and extraction then places
 * files there, skips symbolic links and overwrites files of the same name. The fixture puts
 * archive and target side by side in one work folder, so a file that escaped by one level would
 * show up as an extra entry.
 */
#include "core/update/archive_extraction.h"

#include <gtest/gtest.h>

#include "support/test_app.h"
#include "zip_builder.h"

namespace reelnest::update {
namespace {

using Kind = test::ZipEntry::Kind;

TEST(ConfinedEntryPath, RootsDrivesAndParentPartsAreDropped) {
  struct Case {
    const char* name;
    const char* place;
  };
  // The first Case is spelled out so that the list's element type can be deduced; the bare braces
  // after it convert to the same type.
  for (const Case& c : {Case{"reelnest", "reelnest"},
                        {"bin/reelnest", "bin/reelnest"},
                        {"../reelnest", "reelnest"},
                        {"a/../../b/reelnest", "a/b/reelnest"},
                        {"/usr/bin/reelnest", "usr/bin/reelnest"},
                        {"..\\..\\evil.exe", "evil.exe"},
                        {"C:\\Windows\\evil.exe", "Windows/evil.exe"},
                        {"c:evil.exe", "evil.exe"},
                        {"//server/share/x", "server/share/x"},
                        {"./a/./b/", "a/b"}}) {
    // Parent parts are dropped, not resolved: a/../../b/reelnest loses both .. parts and becomes
    // a/b/reelnest, where resolving them would also remove a. Backslashes count as separators on
    // every platform.
    const auto place = confined_entry_path(c.name);
    ASSERT_TRUE(place) << c.name;
    EXPECT_EQ(place->generic_string(), c.place) << c.name;
  }
  for (const char* nothing : {"", "/", "..", "../..", "C:\\", "./"}) {
    // A name with nothing left gives nullopt and not an empty path, which joined to the folder
    // would mean the folder itself.
    EXPECT_EQ(confined_entry_path(nothing), std::nullopt) << nothing;
  }
}

class Extraction : public ::testing::Test {
 protected:
  std::filesystem::path archive() const { return app_.root() / "work" / "archive.zip"; }
  std::filesystem::path folder() const { return app_.root() / "work" / "update_temp"; }
  // Creates only the work folder. The target is left for the extraction to create.
  void SetUp() override { std::filesystem::create_directories(archive().parent_path()); }
  test::TestApp app_;
};

TEST_F(Extraction, HostileNamesLandInsideTheFolderAndLinksAreSkipped) {
  test::write_zip(archive(), {{"../escaped.txt", "1"},
                              {"/tmp/absolute.txt", "2"},
                              {"..\\..\\back.txt", "3"},
                              {"docs/", "", Kind::directory},
                              {"docs/link", "/etc/passwd", Kind::symbolic_link},
                              {"docs/readme.txt", "4"}});
  // The limit is 1 << 20, so 1048576 bytes of unpacked data.
  extract_zip_archive(app_.context(), archive(), folder(), 1 << 20);

  EXPECT_EQ(test::read_text(folder() / "escaped.txt"), "1");
  EXPECT_EQ(test::read_text(folder() / "tmp" / "absolute.txt"), "2");
  EXPECT_EQ(test::read_text(folder() / "back.txt"), "3");
  EXPECT_EQ(test::read_text(folder() / "docs" / "readme.txt"), "4");
  // symlink_status looks at the link itself. A plain exists() would follow it and judge the file
  // it points to.
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::symlink_status(folder() / "docs" / "link")));
  int beside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(archive().parent_path())) {
    EXPECT_TRUE(entry.path() == archive() || entry.path() == folder()) << entry.path();
    ++beside;
  }
  // The archive and the target folder, with nothing else beside them.
  EXPECT_EQ(beside, 2);
  EXPECT_EQ(app_.log_messages(),
            std::vector<std::string>{"پیوند نمادین در آرشیو آپدیت نادیده گرفته شد: docs/link"});
}

TEST_F(Extraction, ALaterExtractionOverwritesSameNamesAndKeepsTheRest) {
  test::write_zip(archive(), {{"a.txt", "first"}, {"old.txt", "old"}});
  extract_zip_archive(app_.context(), archive(), folder(), 1 << 20);
  // Replaces the archive while the target folder keeps its contents, so old.txt can only come from
  // the first run.
  test::write_zip(archive(), {{"a.txt", "second"}});
  extract_zip_archive(app_.context(), archive(), folder(), 1 << 20);
  EXPECT_EQ(test::read_text(folder() / "a.txt"), "second");
  EXPECT_EQ(test::read_text(folder() / "old.txt"), "old");
}

TEST_F(Extraction, ArchivesExpandingBeyondTheLimitAreRefused) {
  // One entry too large, and two that are only too large together.
  const std::vector<std::vector<test::ZipEntry>> bombs = {
      {{"zeros.bin", std::string(3 << 20, '\0')}},
      {{"a.bin", std::string(600 << 10, '\0')}, {"b.bin", std::string(600 << 10, '\0')}}};
  // The pair is 614400 bytes each, which is under the limit alone but 1228800 together, so the sum
  // over entries has to be counted.
  for (const auto& bomb : bombs) {
    test::write_zip(archive(), bomb);
    // The packed file stays far below the limit, so checking the archive's own size would not
    // catch these.
    EXPECT_LT(std::filesystem::file_size(archive()), 20u << 10) << "deflate shrinks zeros";
    EXPECT_THROW(extract_zip_archive(app_.context(), archive(), folder(), 1 << 20),
                 std::runtime_error);
  }
}

TEST_F(Extraction, SomethingThatIsNoZipArchiveFails) {
  test::write_text(archive(), "<html>404</html>");
  EXPECT_THROW(extract_zip_archive(app_.context(), archive(), folder(), 1 << 20),
               std::runtime_error);
  // A missing archive fails with the same exception type as an unreadable one, so callers need one
  // handler for both.
  EXPECT_THROW(extract_zip_archive(app_.context(), app_.root() / "missing.zip", folder(), 1 << 20),
               std::runtime_error);
}

}  // namespace
}  // namespace reelnest::update
