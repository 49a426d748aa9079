#pragma once

#include <filesystem>

namespace reelnest::platform {

// Gives the file `from` the name `to`, replacing a file of that name. On Windows a file that
// another program holds open for a moment (an indexer, an antivirus, a sync tool) refuses to
// be replaced: the replace is tried again for about a second before it fails. Throws
// std::system_error or std::filesystem::filesystem_error; on failure both files stay as they
// were.
void replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Gives the complete file `from` the name `to` unless a file of that name exists; answers false
// then, and `from` stays. A reader never meets `to` half-written, and of two processes that
// publish at once exactly one wins. Throws std::system_error for any other failure.
bool publish_file(const std::filesystem::path& from, const std::filesystem::path& to);

// The same for a folder: `from` takes the name `to` unless something of that name exists.
bool publish_folder(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace reelnest::platform
