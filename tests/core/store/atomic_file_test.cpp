/*
 * Checks that replacing a file is all or nothing, and that a write also clears out old temporary
 * files. Each test works in its own TempDir and compares either the file's content or the sorted
 * names in the folder, so a leftover temporary file shows up as an extra name. FileSizeLimit
 * provokes a failure in the middle of a write by lowering a limit of the whole process for as long
 * as it lives.
 */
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
  // Directory iteration has no defined order, so the names are sorted before they are compared
  // with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// Lets a file grow to at most `bytes` while it lives, so a write fails part-way.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // The default action of this signal ends the process. Ignoring it turns the oversized write
    // into an ordinary error, which the writer can report as std::system_error.
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit is lowered; an unprivileged process could not raise the hard limit again
    // in the destructor.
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
      // 100000 bytes cannot fit under 4096, so the write breaks off after it has begun. The inner
      // block lifts the limit before the checks.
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

TEST(AtomicFile, AWriteRemovesTheStaleTemporaryFilesOfEarlierWritesInItsFolder) {
  test::TempDir dir;
  // Back-dating the modification time stands in for waiting, since the writer judges staleness by
  // age.
  const auto age = [&](const std::string& name, std::chrono::minutes minutes) {
    test::write_text(dir.path() / name, "left over");
    std::filesystem::last_write_time(dir.path() / name,
                                     std::filesystem::file_time_type::clock::now() - minutes);
  };
  // The first two are removed although they belong to other documents. The rest stay: one is only
  // two minutes old, and the others break the pattern of a name, a dot, twelve lower-case hex
  // digits and ".tmp" by upper case, by having eleven digits, by lacking the leading name or by
  // being an ordinary file.
  age("imdb_index.json.0123456789ab.tmp", std::chrono::minutes(11));
  age("poster_1.jpg.a1b2c3d4e5f6.tmp", std::chrono::minutes(60 * 24));
  age("doc.json.0123456789ab.tmp", std::chrono::minutes(2));  // a write still in progress
  age("notes.0123456789AB.tmp", std::chrono::minutes(30));    // not a name the writer makes
  age("notes.0123456789a.tmp", std::chrono::minutes(30));
  age("0123456789ab.tmp", std::chrono::minutes(30));
  age("user.txt", std::chrono::minutes(30));

  write_file_atomically(dir.path() / "doc.json", "new");

  EXPECT_EQ(
      names_in(dir.path()),
      (std::vector<std::string>{"0123456789ab.tmp", "doc.json", "doc.json.0123456789ab.tmp",
                                "notes.0123456789AB.tmp", "notes.0123456789a.tmp", "user.txt"}));
}

}  // namespace
}  // namespace reelnest::store
