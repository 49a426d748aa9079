/*
 * Runs one table of bad requests through both the internal download and the IDM handoff, and
 * expects the same refusal from each: false, a single error box and an empty application log.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/base/utf8_path.h"
#include "core/download/idm_handoff.h"
#include "core/download/internal_download.h"
#include "support/fake_user_interface.h"
#include "support/test_app.h"

namespace reelnest::download {
namespace {

struct RequestCase {
  std::string url;
  std::string folder;
  std::string message;
};

TEST(DownloadRequest, BothDownloadsRefuseAMissingLinkOrFolderBeforeDoingAnything) {
  test::TestApp app;
  const std::string folder = base::utf8_of(app.root());
  const std::string file = base::utf8_of(app.root() / "a file");
  // An existing path that is a file, so the last case fails for not being a folder and not for
  // being absent.
  test::write_text(app.root() / "a file", "");
  const std::string link = "http://127.0.0.1:1/a.zip";
  const std::vector<RequestCase> cases = {
      {"", folder, "لطفاً آدرس دانلود را وارد کنید."},
      {"", "", "لطفاً آدرس دانلود را وارد کنید."},
      {link, "", "مسیر ذخیره معتبر نیست."},
      {link, folder + "/missing", "مسیر ذخیره معتبر نیست."},
      {link, file, "مسیر ذخیره معتبر نیست."},
  };
  for (const auto& [url, dest, message] : cases) {
    using Download = std::function<bool(const base::Context&, base::UserInterface&,
                                        std::string_view, std::string_view)>;
    // The wrappers give both functions one signature, so a single loop can call either.
    const Download internal = [](const base::Context& ctx, base::UserInterface& ui,
                                 std::string_view u, std::string_view d) {
      return download_file_internal(ctx, ui, u, d);
    };
    const Download idm = [](const base::Context& ctx, base::UserInterface& ui, std::string_view u,
                            std::string_view d) { return download_with_idm(ctx, ui, u, d); };
    for (const Download& download : {internal, idm}) {
      // A fresh interface for each call keeps boxes from adding up; the list must hold exactly
      // one.
      test::FakeUserInterface ui;
      EXPECT_FALSE(download(app.context(), ui, url, dest));
      EXPECT_EQ(ui.calls(), (std::vector<test::UiCall>{{"error", "خطا", message}}))
          << url << " | " << dest;
    }
  }
  // Checked once at the end, this covers all ten calls, since they share the app.
  EXPECT_TRUE(app.log_lines().empty());
}

}  // namespace
}  // namespace reelnest::download
