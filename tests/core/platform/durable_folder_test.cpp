#include "core/platform/durable_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace reelnest::platform {
namespace {

namespace fs = std::filesystem;

// Records every step as "flush <name>", "sync <name>", "rename <name> <name>" (names relative to
// the test's folder), does it on the system, and fails the step numbered `fail_at` instead.
class RecordedSteps final : public FileSystemSteps {
 public:
  RecordedSteps(fs::path root, std::optional<std::size_t> fail_at = std::nullopt)
      : root_(std::move(root)), fail_at_(fail_at) {}

  void flush_file_data(const fs::path& file) override {
    take("flush " + name(file));
    system_file_steps().flush_file_data(file);
  }
  void sync_folder(const fs::path& folder) override {
    take("sync " + name(folder));
    system_file_steps().sync_folder(folder);
  }
  void rename(const fs::path& from, const fs::path& to) override {
    take("rename " + name(from) + " " + name(to));
    system_file_steps().rename(from, to);
  }
  const std::vector<std::string>& steps() const { return steps_; }

 private:
  std::string name(const fs::path& path) const {
    return path.lexically_relative(root_).generic_string();
  }
  void take(std::string step) {
    if (fail_at_ && steps_.size() == *fail_at_) {
      throw std::runtime_error("injected failure at " + step);
    }
    steps_.push_back(std::move(step));
  }

  fs::path root_;
  std::optional<std::size_t> fail_at_;
  std::vector<std::string> steps_;
};

void write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// dest/Title with a poster, a marker flushed before and a season folder with its icon.
class SealedFolder : public ::testing::Test {
 protected:
  SealedFolder() {
    fs::create_directories(title() / "S01");
    write(title() / "poster.jpg", "jpeg");
    write(title() / ".imdb_id", "tt1");
    write(title() / "S01" / "foldericon.ico", "ico");
    write(seal().temporary, "");
  }
  fs::path dest() const { return dir_.path() / "dest"; }
  fs::path title() const { return dest() / "Title"; }
  StagedFile seal() const { return {title() / ".done.0123456789ab.tmp", title() / ".done"}; }
  void seal_with(FileSystemSteps& steps) const {
    const fs::path also[] = {dest()};
    const std::string flushed[] = {".imdb_id"};
    seal_folder_tree(title(), seal(), also, flushed, steps);
  }

  test::TempDir dir_;
};

TEST_F(SealedFolder, DataFlushedThenFoldersSyncedOnceThenTheSealNamedAndItsFolderSynced) {
  RecordedSteps steps(dir_.path());
  seal_with(steps);
  std::vector<std::string> recorded = steps.steps();
  ASSERT_EQ(recorded.size(), 7u);
  // The file system lists a folder in its own order: only the phases' order is fixed.
  std::sort(recorded.begin(), recorded.begin() + 2);
  std::sort(recorded.begin() + 2, recorded.begin() + 5);
  EXPECT_EQ(recorded, (std::vector<std::string>{
                          "flush dest/Title/S01/foldericon.ico",
                          "flush dest/Title/poster.jpg",
                          "sync dest",
                          "sync dest/Title",
                          "sync dest/Title/S01",
                          "rename dest/Title/.done.0123456789ab.tmp dest/Title/.done",
                          "sync dest/Title",
                      }));
  EXPECT_TRUE(fs::exists(seal().target));
}

TEST_F(SealedFolder, AFailedStepLeavesTheSealUnnamed) {
  // Each step before the rename, and the rename itself.
  for (std::size_t fail_at = 0; fail_at <= 5; ++fail_at) {
    SCOPED_TRACE(fail_at);
    RecordedSteps steps(dir_.path(), fail_at);
    EXPECT_THROW(seal_with(steps), std::runtime_error);
    EXPECT_FALSE(fs::exists(seal().target));
    EXPECT_TRUE(fs::exists(seal().temporary));
  }
}

}  // namespace
}  // namespace reelnest::platform
