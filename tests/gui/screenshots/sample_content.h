#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/app/settings.h"
#include "core/base/context.h"
#include "core/store/json_text.h"

namespace reelnest::test {
class FakeHttpServer;
}

namespace reelnest::gui::screenshots {

// A maker's site on 127.0.0.1 whose advertisement page holds a short Persian notice.
class SampleAdvertisementSite {
 public:
  SampleAdvertisementSite();
  ~SampleAdvertisementSite();
  SampleAdvertisementSite(const SampleAdvertisementSite&) = delete;
  SampleAdvertisementSite& operator=(const SampleAdvertisementSite&) = delete;

  // The process environment, with the site address pointing here.
  app::EnvironmentLookup environment() const;

 private:
  std::unique_ptr<test::FakeHttpServer> server_;
  std::string base_url_;
};

// Four titles built on different days, newest first, as the history file.
void write_sample_history(const base::Context& context);

// The record a batch run keeps after building the Inception fixture as a subtitled film.
store::Json sample_last_title();

// The same, with its poster and info poster saved in a title folder under `folder`.
store::Json sample_posted_title(const std::filesystem::path& folder);

}  // namespace reelnest::gui::screenshots
