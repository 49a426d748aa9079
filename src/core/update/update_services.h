#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/base/user_interface.h"
#include "core/update/release_program.h"

namespace reelnest::update {

// Archives that would expand beyond this are refused (a zip bomb).
inline constexpr std::uint64_t MAX_EXTRACTED_BYTES = std::uint64_t{1} << 30;
// A downloaded archive longer than this is refused: a release is a few tens of megabytes.
inline constexpr std::uint64_t MAX_ARCHIVE_BYTES = std::uint64_t{500} * 1000 * 1000;

// Said instead of offering an update where the package manager owns the program files.
inline constexpr std::string_view PACKAGE_MANAGER_TEXT = "نسخه جدید را با مدیر بسته نصب کنید";

// The program files an install replaces, and how. The window passes running_program(); tests
// point it at a copy in a temporary folder.
struct InstallTarget {
  using Replace = std::function<void(const std::filesystem::path& new_file,
                                     const std::filesystem::path& executable)>;

  // The window's file. The command-line program beside it, under its release name, is
  // replaced with it.
  std::filesystem::path executable;
  ProgramNaming naming{};
  Replace replace;
  std::uint64_t max_extracted_bytes = MAX_EXTRACTED_BYTES;
  std::uint64_t max_archive_bytes = MAX_ARCHIVE_BYTES;
  // The package manager owns the program files: an update is installed with it, not over them.
  bool package_managed = false;

  // The running program, replaced the platform's way. Take it once at start-up: after an
  // install on Linux the system names the running, replaced file "... (deleted)".
  static InstallTarget running_program();
};

// What the update operations reach. The title refresh they schedule on the event loop refers to
// the context and the user interface, which live as long as the event loop.
struct UpdateServices {
  const base::Context& context;
  const base::Settings& settings;
  base::UserInterface& ui;
  InstallTarget install_target;
};

}  // namespace reelnest::update
