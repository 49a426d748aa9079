/*
 * Runs the file operations against the real file system: folder icons, atomic and exclusive
 * writes, locks and stamps, partial downloads and the replacement of a running program. Each test
 * works in a PersianFolder of its own, so that counting the folder's entries shows whether a
 * temporary file was left behind. Raw Win32 calls create the conflicts, such as a file held open
 * without write or delete sharing, and the operation under test must then wait, fail or roll back.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "core/base/clock.h"
#include "core/base/context.h"
#include "core/base/log_file.h"
#include "core/base/utf8_path.h"
#include "core/download/partial_file.h"
#include "core/imaging/folder_shell_settings.h"
#include "core/platform/executable.h"
#include "core/platform/file_lock.h"
#include "core/platform/file_stamp.h"
#include "core/platform/platform.h"
#include "core/platform/process.h"
#include "core/store/atomic_file.h"
#include "windows_test_folder.h"

namespace reelnest::windows_test {
namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the bytes are written and the file
// is free again on return.
void write_bytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Opens `file` as an indexer or a virus scanner does: other programs may neither write, rename
// nor delete it while it is open.
HANDLE open_exclusively(const fs::path& file) {
  return ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Whether `file` can be deleted before `time` is up (a running program's file cannot).
bool removable_within(const fs::path& file, std::chrono::seconds time) {
  // The deletion is itself the test, so a true result means the file is gone. The deadline is
  // looked at after a failed attempt, so at least one attempt is made, then another about every 50
  // ms.
  const auto deadline = std::chrono::steady_clock::now() + time;
  while (!::DeleteFileW(file.c_str())) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Wine's ntdll exports wine_get_version and Windows' own does not. GetModuleHandleW finds the
// loaded module without adding a reference that would need releasing.
bool running_under_wine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Hidden entries count too, which matters because temporary files may be hidden. Subfolders count
// as one entry each and are not entered.
std::size_t entries_in(const fs::path& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// An icon file of one 256-pixel entry whose bytes begin as a PNG's: what the folder settings read
// of the program's icon (the PNG itself is never decoded here).
std::string one_entry_icon() {
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of the image";
  // The lengths are given because the literals hold zero bytes, at which a plain conversion would
  // stop. These six bytes are the reserved field, type 1 for an icon, and a count of one image.
  std::string ico("\0\0\1\0\1\0", 6);
  ico += std::string("\0\0\0\0\1\0\x20\0", 8);  // 256 x 256, 1 plane, 32 bits
  // The image size as four little-endian bytes. The image has 8 + 17 = 25 bytes, so the first byte
  // holds it all; an image of 256 bytes or more would need the second.
  ico += std::string(1, static_cast<char>(png.size())) + std::string(3, '\0');
  ico += std::string("\x16\0\0\0", 4);  // the image follows the 22-byte directory
  return ico + png;
}

// The title holds Persian letters and an emoji, so the path goes through conversions that an ASCII
// name would not exercise.
TEST(FolderIcon, DesktopIniAndTheAttributesExplorerNeeds) {
  PersianFolder folder;
  const fs::path title = folder.path() / base::path_from_utf8("Inception - تلقین (2010) ⭐8.4");
  fs::create_directories(title);
  write_bytes(title / "foldericon.ico", one_entry_icon());
  base::SystemClock clock;
  base::LogFile log(folder.path() / "log.txt", clock);
  const base::Context context{log, clock, base::AppPaths::inside(folder.path())};

  // An ASSERT, since the checks below read files that exist only if this call worked.
  ASSERT_TRUE(imaging::set_folder_icon(context, title, "foldericon.ico"));
  EXPECT_EQ(store::read_whole_file(title / "desktop.ini"),
            "[.ShellClassInfo]\r\nIconResource=foldericon.ico,0\r\nConfirmFileOp=0\r\n");
  const DWORD ini = file_attributes(title / "desktop.ini");
  // Comparing with the whole mask demands both attributes; a test for non-zero would pass with one
  // of them.
  EXPECT_EQ(ini & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  EXPECT_NE(file_attributes(title / "foldericon.ico") & FILE_ATTRIBUTE_HIDDEN, 0u);
  // The test did not write this file itself: it comes from set_folder_icon.
  EXPECT_NE(file_attributes(title / ".foldericon.png") & FILE_ATTRIBUTE_HIDDEN, 0u);
  const DWORD folder_attributes = file_attributes(title);
  EXPECT_NE(folder_attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  // Wine keeps no read-only attribute on folders (the call succeeds, as above); Windows does.
  if (!running_under_wine()) {
    EXPECT_NE(folder_attributes & FILE_ATTRIBUTE_READONLY, 0u);
  }

  // A second build of the same folder rewrites the hidden, system desktop.ini.
  EXPECT_TRUE(imaging::set_folder_icon(context, title, "foldericon.ico"));
  // A missing path must be reported by an exception, not passed over.
  EXPECT_THROW(platform::set_file_attributes(title / "missing", platform::FileAttributes::hidden),
               std::system_error);
}

// The holder lets go after 300 ms. The next test requires the write to keep trying for at least
// 800 ms, which leaves room for a slow thread start.
TEST(KeptFiles, AReplaceWaitsForAProgramThatHoldsTheFileOpenForAMoment) {
  PersianFolder folder;
  const fs::path kept = folder.path() / base::path_from_utf8("تاریخچه.json");
  write_bytes(kept, "old");
  HANDLE holder = open_exclusively(kept);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  // The handle is captured by value, and from here on this thread is the one that closes it.
  std::thread release([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::CloseHandle(holder);
  });
  // The macro catches an exception, so the join below is still reached; destroying a thread that
  // was not joined would end the whole test program.
  EXPECT_NO_THROW(store::write_file_atomically(kept, "new"));
  release.join();
  EXPECT_EQ(store::read_whole_file(kept), "new");
  // One entry means that the new content took the old file's place and no temporary file stayed
  // beside it.
  EXPECT_EQ(entries_in(folder.path()), 1u);
}

TEST(KeptFiles, AFileHeldLongerFailsAndStaysAsItWas) {
  PersianFolder folder;
  const fs::path kept = folder.path() / "index.json";
  write_bytes(kept, "old");
  HANDLE holder = open_exclusively(kept);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(store::write_file_atomically(kept, "new"), std::system_error);
  // The lower bound shows that the write kept trying before it gave up; a failure at the first
  // attempt would come back almost at once.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(800));
  ::CloseHandle(holder);
  EXPECT_EQ(store::read_whole_file(kept), "old");
  EXPECT_EQ(entries_in(folder.path()), 1u) << "the temporary file is removed";
}

// The second call finds the file there and reports it with false, not an exception, so a caller
// that loses the race can go on to read the first key.
TEST(KeptFiles, AKeyIsPublishedOnceAndNeverReplaced) {
  PersianFolder folder;
  const fs::path key = folder.path() / ".key";
  EXPECT_TRUE(store::write_file_exclusively(key, "first"));
  EXPECT_FALSE(store::write_file_exclusively(key, "second"));
  EXPECT_EQ(store::read_whole_file(key), "first");
  EXPECT_EQ(entries_in(folder.path()), 1u) << "the losing temporary file is removed";
}

// The two locks are separate objects on one path within one process, so the exclusion must hold
// between objects and not just between processes.
TEST(KeptFiles, TwoHoldersOfALockFileTakeTurnsAndAReplacedFileHasANewStamp) {
  PersianFolder folder;
  const fs::path lock_file = folder.path() / base::path_from_utf8("تاریخچه.json.lock");
  platform::FileLock first(lock_file);
  platform::FileLock second(lock_file);
  first.lock();
  // Atomic because the waiter sets it while the main thread reads it.
  std::atomic<bool> second_has_it = false;
  std::thread waiter([&] {
    second.lock();
    second_has_it = true;
    second.unlock();
  });
  // Gives the waiter time to reach lock(); without the pause the check could pass before it had
  // even tried.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(second_has_it) << "the second holder waits";
  first.unlock();
  // The join returns once the waiter has had its turn, so the check after it does not depend on
  // timing.
  waiter.join();
  EXPECT_TRUE(second_has_it);

  const fs::path kept = folder.path() / "index.json";
  // Both texts are 11 bytes long, so the stamp cannot tell the files apart by size.
  store::write_file_atomically(kept, "same size 1");
  const auto before = platform::file_stamp(kept);
  // Keeps the two writes apart in time, so that their modification times can differ even on a
  // coarse clock.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  store::write_file_atomically(kept, "same size 2");
  ASSERT_TRUE(before.has_value());
  EXPECT_NE(platform::file_stamp(kept), before);
  EXPECT_EQ(platform::file_stamp(folder.path() / "missing.json"), std::nullopt);
}

// The partial file's object is destroyed at the end of the inner block, before the finished file
// is checked.
TEST(Download, ThePartFileIsHiddenWhileItGrows) {
  PersianFolder folder;
  const fs::path target = folder.path() / base::path_from_utf8("فیلم.mkv");
  {
    download::PartialFile file(target);
    EXPECT_NE(file_attributes(file.temporary_path()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    file.write("bytes");
    file.complete();
  }
  EXPECT_EQ(store::read_whole_file(target), "bytes");
  // The finished file must have lost the hidden attribute, or the user would not see the download
  // in a normal folder view.
  EXPECT_EQ(file_attributes(target) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(entries_in(folder.path()), 1u);
}

// Windows refuses to overwrite or delete a running program's file but lets it be renamed. The old
// program therefore stays as reelnest.exe.old while the new one takes its name.
TEST(Update, TheRunningProgramIsReplacedAndAFailedCopyRollsBack) {
  PersianFolder folder;
  const fs::path program = folder.path() / "reelnest.exe";
  fs::copy_file(test_driver(), program);
  const fs::path release = folder.path() / "release.exe";
  write_bytes(release, "the new release");
  const fs::path stop = folder.path() / "stop";
  // The copied driver runs until the `stop` file appears, for a minute at most, so the steps up to
  // that point must finish within that time.
  platform::start_detached_process(program,
                                   {base::utf8_of(program), "--wait-for", base::utf8_of(stop)});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // it runs from its file now

  // The file of a running program cannot be overwritten; the failure shows it runs.
  EXPECT_FALSE(::CopyFileW(release.c_str(), program.c_str(), FALSE));
  platform::replace_executable(release, program);
  EXPECT_EQ(store::read_whole_file(program), "the new release");
  EXPECT_TRUE(fs::exists(folder.path() / "reelnest.exe.old"));

  // Once the old program has ended, a copy that fails puts the program back.
  write_bytes(stop, "");
  // The driver looks for `stop` every 20 ms and then ends, which makes the deletion possible. The
  // old file has to go here, or the last check would find the one left by the first replacement.
  ASSERT_TRUE(removable_within(folder.path() / "reelnest.exe.old", std::chrono::seconds(30)));
  // The source does not exist, so the copy must fail, and the program must then be back under its
  // own name with no .old file beside it.
  EXPECT_THROW(platform::replace_executable(folder.path() / "missing.exe", program),
               std::system_error);
  EXPECT_EQ(store::read_whole_file(program), "the new release");
  EXPECT_FALSE(fs::exists(folder.path() / "reelnest.exe.old"));
}

}  // namespace
}  // namespace reelnest::windows_test
