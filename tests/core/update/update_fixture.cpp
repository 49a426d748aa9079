/*
 * Sets up the shared surroundings of the update tests: settings that point at the local server, an
 * old program to be replaced, and helpers that serve versions and archives or store a record.
 * Tests change the settings and the install target before they call services().
 */
#include "update_fixture.h"

#include "core/store/encrypted_store.h"
#include "core/update/update_record.h"

namespace reelnest::update {

UpdateFixture::UpdateFixture() {
  settings_.update_url = server_.url("/updates");
  settings_.site_url = "https://reelnest.example";
  test::write_text(program(), "old program");
  std::filesystem::permissions(program(), std::filesystem::perms(0755));
  // Members not named here keep their defaults; tests set them where they matter.
  target_ = InstallTarget{.executable = program(),
                          .replace = platform::replace_executable,
                          .max_extracted_bytes = MAX_EXTRACTED_BYTES};
}

void UpdateFixture::serve_version(const std::string& body, int status) {
  test::FakeRoute route;
  route.status = status;
  route.body = body;
  route.content_type = "text/plain";
  server_.serve("/updates/version.txt", std::move(route));
}

void UpdateFixture::serve_archive(const std::string& version,
                                  const std::vector<test::ZipEntry>& entries) {
  // Built outside the names the download uses, so the served zip is not mistaken for a downloaded
  // one.
  const std::filesystem::path built = app_.root() / ("served-" + version + ".zip");
  test::write_zip(built, entries);
  server_.serve_file(archive_path_on_server(version), built, "application/zip");
}

void UpdateFixture::store_record(const std::string& new_version) {
  store::save_encrypted_file(app_.context(), UPDATE_INFO_FILE,
                             make_update_record(app_.context(), new_version));
}

std::vector<std::string> log_messages_at(const test::TestApp& app, const std::string& level) {
  std::vector<std::string> found;
  // The separators belong to the search, so a level word inside a message does not match by
  // itself. Lines of other levels are skipped.
  const std::string marker = " - " + level + " - ";
  for (const std::string& line : app.log_lines()) {
    if (const std::size_t at = line.find(marker); at != std::string::npos) {
      found.push_back(line.substr(at + marker.size()));
    }
  }
  return found;
}

}  // namespace reelnest::update
