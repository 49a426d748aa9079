/*
 * Checks how file attribute bits are merged, written and refused, first against a FAT driver faked
 * in memory, then on a mounted NTFS volume. The fake passes its two calls to the code under test
 * and records what is written, so bit arithmetic and errno handling need no real drive. The NTFS
 * tests set attributes by path and read them back through an extended attribute. They are skipped
 * where root, /dev/fuse or the NTFS tools are lacking.
 */
#include <gtest/gtest.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <system_error>

#include "core/imaging/folder_shell_settings.h"
#include "core/imaging/ico_file.h"
#include "core/platform/platform.h"
#include "core/platform/windows_file_system_posix.h"
#include "core/store/atomic_file.h"
#include "support/command_run.h"
#include "support/imaging_test_support.h"
#include "support/test_app.h"

namespace reelnest::platform {
namespace {

// A FAT driver in memory: one attribute word, and the errno values its calls answer with.
struct FakeFatDriver {
  explicit FakeFatDriver(std::uint32_t word_ = 0, int get_error_ = 0, int set_error_ = 0)
      : word(word_), get_error(get_error_), set_error(set_error_) {}
  std::uint32_t word;
  // Returned as it stands by the get call; 0 means success.
  int get_error;
  int set_error;
  // Stays empty until a set succeeds, which tells a write that never happened from a write of 0.
  std::optional<std::uint32_t> written;

  // Both lambdas capture this, so the driver must outlive the returned calls. The get call fills
  // in the word even when it reports an error, and a successful set leaves word unchanged.
  FatAttributeCalls calls() {
    return {[this](int, std::uint32_t& attributes) {
              attributes = word;
              return get_error;
            },
            [this](int, std::uint32_t attributes) {
              if (set_error == 0) {
                written = attributes;
              }
              return set_error;
            }};
  }
};

TEST(FatAttributes, SetsTheRequestedBitsAndKeepsTheDirectoryBit) {
  using A = FileAttributes;
  // For example, 0x31 is directory, archive and read-only: requesting read_only keeps 0x10 and
  // 0x01 but drops 0x20, giving 0x11.
  struct Case {
    std::uint32_t before;
    FileAttributes requested;
    std::uint32_t after;
  };
  // 0x10 directory, 0x20 archive, 0x08 volume label: only the settable bits change.
  for (const Case& c :
       {Case{0x20, A::hidden | A::system, 0x06}, Case{0x10, A::read_only, 0x11},
        Case{0x31, A::read_only, 0x11}, Case{0x27, A::hidden, 0x02}, Case{0x08, A::none, 0x08}}) {
    SCOPED_TRACE(c.before);
    FakeFatDriver driver{c.before};
    EXPECT_TRUE(set_fat_attributes(3, c.requested, driver.calls()));
    // An empty optional never equals a value, so this also fails if nothing was written. The 0x08
    // case therefore requires a write even though the word does not change.
    EXPECT_EQ(driver.written, c.after);
  }
}

TEST(FatAttributes, ReportsADriverWithoutTheIoctlAndThrowsOnOtherFailures) {
  // ENOTTY from the get call is the one error here that is answered with false instead of an
  // exception, and no set may follow it.
  FakeFatDriver old_exfat{0x20, ENOTTY};
  EXPECT_FALSE(set_fat_attributes(3, FileAttributes::hidden, old_exfat.calls()));
  EXPECT_FALSE(old_exfat.written.has_value());

  FakeFatDriver unreadable{0x20, EIO};
  EXPECT_THROW(set_fat_attributes(3, FileAttributes::hidden, unreadable.calls()),
               std::system_error);

  FakeFatDriver refusing{0x20, 0, EPERM};
  // Caught by hand because EXPECT_THROW would check the type alone, and the driver's errno must
  // arrive in the exception's code.
  try {
    set_fat_attributes(3, FileAttributes::hidden, refusing.calls());
    ADD_FAILURE() << "a refused set must throw";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), EPERM);
  }
}

TEST(WindowsAttributes, LeaveFilesOnOtherFileSystemsAlone) {
  test::TempDir dir;
  const auto file = dir.path() / "desktop.ini";
  test::write_text(file, "x");
  // Both fake calls would succeed, so an empty written shows that the set call was never reached.
  FakeFatDriver driver;
  set_windows_attributes(file, FileAttributes::hidden, driver.calls());
  EXPECT_FALSE(driver.written.has_value());
  EXPECT_FALSE(set_ntfs_attributes(file, FileAttributes::hidden));
  EXPECT_THROW(set_file_attributes(dir.path() / "missing", FileAttributes::hidden),
               std::system_error);
}

// An NTFS image made by mkntfs and mounted through FUSE by ntfs-3g, unmounted at the end.
class NtfsDrive : public ::testing::Test {
 protected:
  // A skip or a failed ASSERT here keeps the test body from running, but TearDown still runs.
  void SetUp() override {
    if (::geteuid() != 0) {
      GTEST_SKIP() << "mounting an NTFS image needs root";
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
      GTEST_SKIP() << "no usable /dev/fuse";
    }
    if (!test::has_program("mkntfs") || !test::has_program("ntfs-3g")) {
      GTEST_SKIP() << "mkntfs and ntfs-3g are not installed (Debian: ntfs-3g)";
    }
    const auto image = dir_.path() / "ntfs.img";
    mount_point_ = dir_.path() / "drive";
    std::filesystem::create_directory(mount_point_);
    ASSERT_EQ(test::run_command({"truncate", "-s", "16M", image.string()}).status, 0);
    // -F makes mkntfs accept a plain file in place of a block device, and -f skips zeroing the
    // volume.
    const auto made = test::run_command({"mkntfs", "-F", "-f", "-q", image.string()});
    ASSERT_EQ(made.status, 0) << made.output;
    const auto mounted = test::run_command({"ntfs-3g", image.string(), mount_point_.string()});
    ASSERT_EQ(mounted.status, 0) << mounted.output;
    // Set only after a successful mount, so TearDown never tries to unmount a drive that was not
    // mounted.
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) {
      // Must happen before dir_ is destroyed, because the mount point lies inside that folder.
      const auto unmounted = test::run_command({"umount", mount_point_.string()});
      EXPECT_EQ(unmounted.status, 0) << unmounted.output;
    }
  }

  // The attribute holds the word in big-endian order, so bytes 00 00 00 11 become 0x11. A read of
  // the wrong size is recorded as a failure, yet the function still returns a value.
  static std::uint32_t attributes_of(const std::filesystem::path& path) {
    std::array<unsigned char, 4> word{};
    EXPECT_EQ(::getxattr(path.c_str(), "system.ntfs_attrib_be", word.data(), word.size()), 4);
    return (std::uint32_t{word[0]} << 24) | (std::uint32_t{word[1]} << 16) |
           (std::uint32_t{word[2]} << 8) | word[3];
  }

  test::TempDir dir_;
  std::filesystem::path mount_point_;
  bool mounted_ = false;
};

TEST_F(NtfsDrive, FolderIconGetsTheAttributesExplorerNeeds) {
  test::TestApp app;
  const auto folder = mount_point_ / "The Matrix - ماتریکس (1999)";
  std::filesystem::create_directory(folder);
  store::write_file_atomically(
      folder / "foldericon.ico",
      imaging::encode_ico(imaging::test_support::solid(256, 256, imaging::Rgba{10, 20, 30, 255})));
  ASSERT_TRUE(imaging::set_folder_icon(app.context(), folder));

  EXPECT_EQ(attributes_of(folder), 0x11u);                     // directory, read-only
  EXPECT_EQ(attributes_of(folder / "desktop.ini"), 0x06u);     // hidden, system
  EXPECT_EQ(attributes_of(folder / "foldericon.ico"), 0x02u);  // hidden, archive cleared
  EXPECT_EQ(attributes_of(folder / ".directory"), 0x02u);
  EXPECT_EQ(attributes_of(folder / ".foldericon.png"), 0x02u);
  EXPECT_EQ(test::read_text(folder / "desktop.ini"),
            "[.ShellClassInfo]\r\nIconResource=foldericon.ico,0\r\nConfirmFileOp=0\r\n");
  // A read-only folder still takes the files written after the icon (the trailer shortcut).
  test::write_text(folder / "trailer.url", "x");
}

TEST_F(NtfsDrive, AttributesAreSetToExactlyTheRequestedValue) {
  const auto file = mount_point_ / "poster.jpg";
  test::write_text(file, "x");
  set_file_attributes(file, FileAttributes::hidden | FileAttributes::system);
  // Replaces the earlier hidden and system bits: adding to them would give 0x07, not 0x01.
  set_file_attributes(file, FileAttributes::read_only);
  EXPECT_EQ(attributes_of(file), 0x01u);
  set_file_attributes(file, FileAttributes::none);
  EXPECT_EQ(attributes_of(file), 0x80u);  // NORMAL, as Windows reports a file without any
}

}  // namespace
}  // namespace reelnest::platform
