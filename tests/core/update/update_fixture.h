#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/app/settings.h"
#include "core/platform/executable.h"
#include "core/update/update_services.h"
#include "support/fake_http_server.h"
#include "support/fake_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_app.h"
#include "zip_builder.h"

namespace reelnest::update {

// An update server on 127.0.0.1, a scripted user interface and a dummy program "reelnest" in a
// temporary folder that installs replace.
class UpdateFixture : public ::testing::Test {
 protected:
  UpdateFixture();

  std::filesystem::path program() const { return program_dir_.path() / "reelnest"; }
  std::filesystem::path record_file() const { return app_.app_data_dir() / "update_info.json"; }
  std::filesystem::path archive_file(const std::string& version) const {
    return app_.app_data_dir() / ("Reelnest-" + version + ".zip");
  }
  std::string archive_path_on_server(const std::string& version) const {
    return "/updates/Reelnest-" + version + ".zip";
  }

  void serve_version(const std::string& body, int status = 200);
  // Serves a zip of `entries` as the archive of `version`.
  void serve_archive(const std::string& version, const std::vector<test::ZipEntry>& entries);
  // Stores an update record as an earlier background check would have.
  void store_record(const std::string& new_version);

  UpdateServices services() { return UpdateServices{app_.context(), settings_, ui_, target_}; }

  test::TestApp app_;
  test::FakeHttpServer server_;
  test::FakeUserInterface ui_;
  test::TempDir program_dir_;
  base::Settings settings_;
  InstallTarget target_;
};

// The messages of the log file's lines at one level ("ERROR", "WARNING"...).
std::vector<std::string> log_messages_at(const test::TestApp& app, const std::string& level);

}  // namespace reelnest::update
