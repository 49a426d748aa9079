/*
 * Checks how the platform code reads the system around it: environment variables, program folders,
 * random bytes, the path limit and the console. Variables are set through the wide Win32 call and
 * read back through the code under test, which must return UTF-8. Where the right answer depends
 * on the machine, the test asks Windows itself first and chooses its expectation, or skips,
 * accordingly.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/base/utf8_path.h"
#include "core/download/idm_program.h"
#include "core/platform/path_limit.h"
#include "core/platform/platform.h"
#include "core/platform/system_text.h"
#include "windows_test_folder.h"

namespace reelnest::windows_test {
namespace {

namespace fs = std::filesystem;

// Sets a variable in the process's environment, and puts the old value back at the end.
class EnvironmentVariable {
 public:
  // When the value fits, the call returns its length without the final null; otherwise it returns
  // the size needed. Old values of 1 to 2047 characters are kept, and 0 leaves `old_` empty.
  EnvironmentVariable(const wchar_t* name, const wchar_t* value) : name_(name) {
    wchar_t old[2048];
    const DWORD length = ::GetEnvironmentVariableW(name, old, 2048);
    if (length > 0 && length < 2048) {
      old_ = std::wstring(old, length);
    }
    ::SetEnvironmentVariableW(name, value);
  }
  // A null value deletes the variable, which is how one that was not set before disappears again.
  ~EnvironmentVariable() { ::SetEnvironmentVariableW(name_, old_ ? old_->c_str() : nullptr); }

 private:
  // Just the pointer is kept, so the name must outlive the object; the tests pass literals.
  const wchar_t* name_;
  std::optional<std::wstring> old_;
};

TEST(Environment, PersianValuesAreReadAsUtf8) {
  {
    EnvironmentVariable watermark(L"REELNEST_WATERMARK", L"ریل‌نست");
    EXPECT_EQ(platform::environment_variable("REELNEST_WATERMARK"), "ریل‌نست");
  }
  // The block above has ended and taken its variable away. An unset variable reads as nullopt,
  // while one set to nothing reads as an empty text.
  EXPECT_EQ(platform::environment_variable("REELNEST_WATERMARK"), std::nullopt);
  EnvironmentVariable empty(L"REELNEST_PROXY", L"");
  EXPECT_EQ(platform::environment_variable("REELNEST_PROXY"), "");
  // Each of the 5000 letters takes two bytes in UTF-8, hence 10000. The length also shows that a
  // long value is not cut short.
  const std::wstring long_value(5000, L'ف');
  EnvironmentVariable long_one(L"REELNEST_SITE_URL", long_value.c_str());
  EXPECT_EQ(platform::environment_variable("REELNEST_SITE_URL")->size(), 10000u);
}

TEST(Environment, APersianAppdataIsTheUserDataFolder) {
  PersianFolder folder;
  const fs::path appdata = folder.path() / base::path_from_utf8("داده‌ها");
  EnvironmentVariable variable(L"APPDATA", appdata.c_str());
  EXPECT_EQ(platform::user_data_folder(), appdata);
}

// Neither folder has to exist, since the function lists candidate paths. The order counts too: the
// x86 folder comes first.
TEST(Environment, TheDownloadManagerIsLookedForUnderProgramFiles) {
  EnvironmentVariable programs(L"ProgramFiles", L"D:\\Apps");
  EnvironmentVariable programs_x86(L"ProgramFiles(x86)", L"D:\\Apps (x86)");
  EXPECT_EQ(download::idm_install_locations(),
            (std::vector<fs::path>{L"D:\\Apps (x86)\\Internet Download Manager\\IDMan.exe",
                                   L"D:\\Apps\\Internet Download Manager\\IDMan.exe"}));
}

// Two honest draws of 32 bytes agree once in 2^256, so equality means the generator was not used.
// The second check catches a buffer left at its zeros.
TEST(System, RandomBytesComeFromTheSystemsGenerator) {
  std::array<unsigned char, 32> first{};
  std::array<unsigned char, 32> second{};
  platform::fill_random_bytes(first);
  platform::fill_random_bytes(second);
  EXPECT_NE(first, second);
  EXPECT_NE(first, (std::array<unsigned char, 32>{}));
}

TEST(System, PathsAreLimitedTo259CharactersWithoutLongPaths) {
  DWORD enabled = 0;
  DWORD size = sizeof(enabled);
  // A missing value, or one that is not a DWORD, makes the call fail and counts as long paths
  // being off.
  const bool set =
      ::RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\FileSystem",
                     L"LongPathsEnabled", RRF_RT_REG_DWORD, nullptr, &enabled,
                     &size) == ERROR_SUCCESS;
  if (set && enabled == 1) {
    EXPECT_EQ(platform::path_length_limit(), std::nullopt);
  } else {
    // MAX_PATH is 260 and includes the final null, which leaves 259 characters.
    EXPECT_EQ(platform::path_length_limit(), 259u);
  }
}

TEST(System, TheConsoleReadsAndWritesUtf8) {
  // Both signs are needed, because a process can have a console without a window; GetConsoleCP
  // returns 0 when there is no console.
  if (::GetConsoleWindow() == nullptr && ::GetConsoleCP() == 0) {
    // Run in a terminal (under script), Wine gives the process a console.
    if (std::getenv("REELNEST_EXPECT_CONSOLE") != nullptr) {
      // Where a console is promised, a skip would hide that the check did not run, so its absence
      // is a failure.
      FAIL() << "no console is attached although the test runs in a terminal";
    }
    GTEST_SKIP() << "no console is attached to this process";
  }
  platform::use_utf8_console();
  // Input and output have separate code pages, so both are checked.
  EXPECT_EQ(::GetConsoleCP(), static_cast<UINT>(CP_UTF8));
  EXPECT_EQ(::GetConsoleOutputCP(), static_cast<UINT>(CP_UTF8));
}

}  // namespace
}  // namespace reelnest::windows_test
