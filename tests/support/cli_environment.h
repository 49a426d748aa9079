#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace reelnest::test {

// The environment for reelnest-cli started as a child process against the fake servers at
// `base_url`: the caller's environment without proxies (loopback must stay loopback), with the
// settings that point the program at the fake TMDB, image and translation servers and at its own
// application data folder `app_data` ("NAME=value" entries).
std::vector<std::string> cli_environment(const std::string& base_url,
                                         const std::filesystem::path& app_data);

}  // namespace reelnest::test
