#include "core/download/idm_handoff.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "core/base/utf8_path.h"
#include "core/download/idm_program.h"
#include "support/environment_variable.h"
#include "support/fake_user_interface.h"
#include "support/test_app.h"

namespace reelnest::download {
namespace {

// Puts `folder` first on PATH while it lives.
class PathStartingWith {
 public:
  explicit PathStartingWith(const std::filesystem::path& folder) {
#ifdef _WIN32
    constexpr const char* SEPARATOR = ";";
#else
    constexpr const char* SEPARATOR = ":";
#endif
    std::string path = base::utf8_of(folder);
    if (const char* old = std::getenv("PATH")) {
      // The value is copied before PATH is set, because changing the environment may invalidate
      // the pointer getenv returned.
      saved_ = old;
      path += SEPARATOR + *saved_;
    }
    test::set_environment_variable("PATH", path);
  }
  // An unset PATH is restored as unset, not as empty, so later tests in the process find what was
  // there before.
  ~PathStartingWith() {
    if (saved_) {
      test::set_environment_variable("PATH", *saved_);
    } else {
      test::unset_environment_variable("PATH");
    }
  }

 private:
  std::optional<std::string> saved_;
};

#ifndef _WIN32
// A stand-in for IDM that records the arguments it was started with, NUL-separated, beside
// itself; it writes under another name first so a reader never sees half a record.
constexpr std::string_view RECORDING_IDM =
    "#!/bin/sh\n"
    "record=\"$(dirname \"$0\")/arguments\"\n"
    "printf '%s\\0' \"$0\" \"$@\" > \"$record.partial\" && mv \"$record.partial\" \"$record\"\n";
#endif

void install_program(const std::filesystem::path& file, std::string_view script) {
  std::filesystem::create_directories(file.parent_path());
  test::write_text(file, std::string(script));
  // The execute permission is what makes the file count as a program; written text alone doesn't
  // have it.
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

// The stand-in IDM at `file`: the script above, or on Windows a program doing the same.
void install_recording_idm(const std::filesystem::path& file) {
#ifdef _WIN32
  std::filesystem::create_directories(file.parent_path());
  // copy_file throws if the target exists, so this can install only once at a given path.
  std::filesystem::copy_file(REELNEST_RECORDING_PROGRAM, file);
#else
  install_program(file, RECORDING_IDM);
#endif
}

// The handoff returns without waiting for the program, so the record may appear later. After ten
// seconds without one the result is empty, and the caller's comparison fails instead of hanging.
std::vector<std::string> wait_for_record(const std::filesystem::path& record) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::vector<std::string> arguments;
  const std::string text = std::filesystem::exists(record) ? test::read_text(record) : "";
  std::size_t start = 0;
  // Each argument ends with a NUL, so "a\0/d\0" gives "a" and "/d". Splitting on NUL keeps spaces,
  // quotes and line breaks inside an argument intact.
  for (std::size_t end = text.find('\0'); end != std::string::npos; end = text.find('\0', start)) {
    arguments.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

class IdmHandoff : public ::testing::Test {
 protected:
  test::TestApp app;
  test::FakeUserInterface ui;
  // Members are initialised in the order declared, so app must stay above bin and folder, and
  // folder above folder_text.
  std::filesystem::path bin = app.root() / "bin";
#ifdef _WIN32
  // Windows names hold no double quote; cmd would expand %PATH% and split at "&".
  std::filesystem::path folder = app.root() / "Films 'one' & two %PATH% $HOME";
#else
  // The spaces, both kinds of quotes and the $ would be altered by a shell or by careless quoting,
  // so they show whether the path arrives as one unchanged argument.
  std::filesystem::path folder = app.root() / "Films 'one' \"two\" $HOME";
#endif
  std::string folder_text = base::utf8_of(folder);

  void SetUp() override {
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(folder);
  }
};

TEST_F(IdmHandoff, StartsIdmWithItsSwitchesAndTheArgumentsUnchanged) {
  install_recording_idm(bin / "IDMan.exe");
  PathStartingWith path(bin);
  // A shell would split this link, expand $(...) and run what follows ";" and "&".
  const std::string url = "https://reelnest.example/get/777?a=1&b=$(touch pwned);x=`id` *";

  EXPECT_TRUE(download_with_idm(app.context(), ui, url, folder_text));

  // The first entry is the program's own path. This link ends in 777 with no usable file name, so
  // /f gets a generated one; a fixed text can be expected because the test app's time doesn't
  // move.
  const std::vector<std::string> expected = {
      base::utf8_of(bin / "IDMan.exe"), "/d", url, "/p", folder_text, "/f",
      "download_20260314_150926",       "/n", "/q"};
  EXPECT_EQ(wait_for_record(bin / "arguments"), expected);
  EXPECT_EQ(ui.log_lines(), (std::vector<std::string>{"📁 پوشه ذخیره (IDM): " + folder_text,
                                                      "درخواست به IDM ارسال شد: " + url}));
  EXPECT_EQ(ui.calls_of("info"),
            (std::vector<test::UiCall>{
                {"info", "ارسال شد", "لینک به IDM ارسال شد.\n\nپوشه ذخیره:\n" + folder_text}}));
  EXPECT_TRUE(app.log_lines().empty());
  EXPECT_FALSE(std::filesystem::exists(bin / "pwned"));
}

TEST_F(IdmHandoff, PassesTheNameFromTheLinkOnly) {
  install_recording_idm(bin / "IDMan.exe");
  PathStartingWith path(bin);

  EXPECT_TRUE(download_with_idm(
      app.context(), ui, "https://reelnest.example/files/Heat%201995.mkv?token=1", folder_text));

  const auto arguments = wait_for_record(bin / "arguments");
  ASSERT_EQ(arguments.size(), 9u);
  // Entry 6 is the value after /f, counting the program as 0. The name has its %20 decoded to a
  // space and the query "?token=1" removed.
  EXPECT_EQ(arguments[6], "Heat 1995.mkv");
}

TEST_F(IdmHandoff, AMissingIdmIsNamedInItsOwnBox) {
  // A longer name that merely begins with IDMan.exe must not be taken for the program.
  install_recording_idm(bin / "IDMan.exe.txt");
#ifndef _WIN32
  // A file of the name that may not be run is no program (Windows has no such mark).
  test::write_text(bin / "IDMan.exe", "not a program");
  std::filesystem::permissions(
      bin / "IDMan.exe", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
  // The old PATH still follows bin, so this test needs a machine with no IDMan.exe on it.
  PathStartingWith path(bin);

  EXPECT_FALSE(download_with_idm(app.context(), ui, "https://reelnest.example/a.zip", folder_text));

  EXPECT_EQ(ui.calls(), (std::vector<test::UiCall>{
                            {"error", "IDM پیدا نشد",
                             "لطفاً IDM را نصب کنید یا مسیر IDMan.exe را به PATH اضافه کنید."}}));
  EXPECT_FALSE(find_installed_idm().has_value());
}

TEST_F(IdmHandoff, AnIdmThatCannotStartIsReported) {
  // The file may be run and is therefore found, but the interpreter it names doesn't exist, so the
  // failure comes at the start and not in the search.
  install_program(bin / "IDMan.exe", "#!/nonexistent/interpreter\n");
  PathStartingWith path(bin);

  EXPECT_FALSE(download_with_idm(app.context(), ui, "https://reelnest.example/a.zip", folder_text));

  ASSERT_EQ(ui.calls_of("error").size(), 1u);
  const std::string text = ui.calls_of("error")[0].text;
  EXPECT_EQ(ui.calls_of("error")[0].title, "خطا");
  EXPECT_TRUE(text.starts_with("ارسال به IDM ناموفق بود:\n")) << text;
  ASSERT_EQ(app.log_messages().size(), 1u);
  // The box and the log give the same reason behind different prefixes. The log's prefix is cut
  // off and the box's put in front, so the system's own wording needn't be known here.
  EXPECT_EQ("ارسال به IDM ناموفق بود:\n" +
                app.log_messages()[0].substr(std::string("خطا در ارسال به IDM: ").size()),
            text);
  // The folder line is written before the start is attempted; the line saying the request was sent
  // must be absent.
  EXPECT_EQ(ui.log_lines(), std::vector<std::string>{"📁 پوشه ذخیره (IDM): " + folder_text});
  EXPECT_TRUE(ui.calls_of("info").empty());
}

TEST_F(IdmHandoff, FindsAnInstalledIdmOnPath) {
  install_recording_idm(bin / "IDMan.exe");
  PathStartingWith path(bin);
  EXPECT_EQ(find_installed_idm(), bin / "IDMan.exe");
}

}  // namespace
}  // namespace reelnest::download
