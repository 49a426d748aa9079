#pragma once

#include <ctime>
#include <filesystem>
#include <string_view>

// What the program needs of the operating system. platform_windows.cpp and platform_posix.cpp
// implement it; they are the only files with code selected by the preprocessor.
namespace reelnest::platform {

// The per-user roaming data folder: "APPDATA" when it is set, otherwise the platform's own
// (the roaming application data folder on Windows, XDG_DATA_HOME or ~/.local/share elsewhere).
// Throws std::runtime_error when neither is known.
std::filesystem::path user_data_folder();

// The processor cores this process may run on (at least 1): a process pinned to fewer cores
// than the machine has counts only those.
unsigned usable_cores() noexcept;

// Lets the memory allocator keep freed memory for the next allocations instead of handing it
// back to the system at once: a batch allocates and frees pictures of the same sizes for every
// title, and memory handed back is faulted in and cleared again by the next one. Call once at
// start-up, before threads start. Does nothing where the allocator has no such setting.
void keep_freed_memory_for_reuse() noexcept;

// Whether the program runs under Wine on another system rather than on Windows itself (always
// false on other systems).
bool running_under_wine() noexcept;

// Makes the console's standard input, output and error streams carry UTF-8. Every failure is
// ignored.
void use_utf8_console() noexcept;

// Who may read a file the program creates. On Windows a file takes the folder's access list,
// which in the user's profile is private already, so both are the same there.
enum class FileAccess { everyone, owner_only };

// Creates or truncates `path`, writes `bytes` and flushes them to the disk before returning.
// A file created `owner_only` is mode 0600 from its first byte. Throws std::system_error on any
// failure.
void write_file_durably(const std::filesystem::path& path, std::string_view bytes,
                        FileAccess access = FileAccess::everyone);

// Takes read and write rights from everyone but the owner (a folder keeps the owner's search
// right: 0700, a file 0600). Does nothing on Windows (see FileAccess). Throws std::system_error.
void restrict_to_owner(const std::filesystem::path& path);

// Windows file attributes, combined with |.
enum class FileAttributes : unsigned {
  none = 0,
  read_only = 1,
  hidden = 2,
  system = 4,
};
constexpr FileAttributes operator|(FileAttributes a, FileAttributes b) {
  return static_cast<FileAttributes>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// Sets the attributes of a file or folder to exactly `attributes` (every other attribute, such
// as archive, is cleared). On Linux they are set where the path lies on a Windows file system
// (NTFS through ntfs-3g or ntfs3, FAT, exFAT where its driver can); elsewhere only the path's
// existence is checked. Throws std::system_error when the path is missing or the attributes
// cannot be set.
void set_file_attributes(const std::filesystem::path& path, FileAttributes attributes);

// Tells the file manager that file associations changed, so that it redraws folder icons.
// Does nothing elsewhere than on Windows.
void notify_shell_associations_changed() noexcept;

// Whether the window program, started from a terminal, can print to it (for --version). The
// Windows window is a program without a console: what it prints is lost.
bool window_program_has_console() noexcept;

}  // namespace reelnest::platform
