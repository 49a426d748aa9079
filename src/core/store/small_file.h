#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace reelnest::store {

// The content of a file that is meant to be small (a marker, a key): nothing when it holds more
// than `max_bytes`. Never reads more than one byte past them, whatever size the file claims, so
// a huge or endless file costs no memory. Throws std::system_error when it cannot be read.
std::optional<std::string> read_small_file(const std::filesystem::path& path,
                                           std::size_t max_bytes);

}  // namespace reelnest::store
