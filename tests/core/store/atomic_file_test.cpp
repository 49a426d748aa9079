#include "core/store/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "support/temp_dir.h"
#include "support/test_app.h"

namespace reelnest::store {
namespace {

std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Lets a file grow to at most `bytes` while it lives, so a write fails part-way.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
};

TEST(AtomicFile, ReplacesTheWholeContent) {
  test::TempDir dir;
  const auto file = dir.path() / "doc.json";
  write_file_atomically(file, "first, and longer");
  write_file_atomically(file, "second");
  EXPECT_EQ(read_whole_file(file), "second");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"doc.json"});
}

TEST(AtomicFile, AWriteThatFailsPartWayLeavesTheOldContent) {
  for (const Durability durability : {Durability::flushed, Durability::unflushed}) {
    test::TempDir dir;
    const auto file = dir.path() / "doc.json";
    write_file_atomically(file, "old content", durability);
    {
      FileSizeLimit limit(4096);
      EXPECT_THROW(write_file_atomically(file, std::string(100000, 'n'), durability),
                   std::system_error);
    }
    EXPECT_EQ(read_whole_file(file), "old content");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"doc.json"});
  }
}

TEST(AtomicFile, FailsInAMissingFolderAndReadFailsOnAMissingFile) {
  test::TempDir dir;
  EXPECT_THROW(write_file_atomically(dir.path() / "no" / "doc.json", "x"), std::system_error);
  EXPECT_THROW(read_whole_file(dir.path() / "absent"), std::system_error);
}

}  // namespace
}  // namespace reelnest::store
