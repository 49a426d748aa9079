/*
 * Builds a child's environment from the caller's by leaving out proxy variables and names that the
 * tests set themselves, then appending the tests' own entries. Dropping the inherited entries
 * first keeps a name from appearing twice with two values.
 */
#include "support/cli_environment.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "core/base/utf8_path.h"
#include "support/fake_tmdb.h"

extern char** environ;

namespace reelnest::test {
namespace {

// Compares the name in lower case, so "HTTP_PROXY=x" and "http_proxy=x" both match, while
// "no_proxy" stays in the environment.
bool is_proxy_variable(std::string_view entry) {
  std::string name(entry.substr(0, entry.find('=')));
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name == "http_proxy" || name == "https_proxy" || name == "all_proxy" ||
         name == "reelnest_proxy";
}

}  // namespace

std::vector<std::string> cli_environment(const std::string& base_url,
                                         const std::filesystem::path& app_data) {
  const std::vector<std::string> own = {
      "APPDATA=" + base::utf8_of(app_data),
      std::string("REELNEST_TMDB_API_KEY=") + FakeTmdb::API_KEY,
      "REELNEST_TMDB_API_BASE=" + base_url,
      "REELNEST_TMDB_IMAGE_BASE=" + base_url,
      "REELNEST_TRANSLATE_URL=" + base_url,
  };
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const bool replaced = std::any_of(own.begin(), own.end(), [&](const std::string& setting) {
      // Names are compared whole and with their case: an inherited "APPDATA=/old" is dropped,
      // "APPDATA2=/old" is kept.
      return text.substr(0, text.find('=')) == setting.substr(0, setting.find('='));
    });
    if (!replaced && !is_proxy_variable(text)) {
      environment.emplace_back(text);
    }
  }
  environment.insert(environment.end(), own.begin(), own.end());
  return environment;
}

}  // namespace reelnest::test
