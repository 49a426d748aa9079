// Run under dbus-run-session (see CMakeLists.txt): the session bus starts the gvfs metadata
// daemon on demand, with its store in the test's own XDG_DATA_HOME.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/imaging/folder_shell_settings.h"
#include "support/test_app.h"

namespace reelnest::imaging {
namespace {

// Lets unique_ptr drop the reference that GIO's constructors and queries hand to their caller, on
// early returns too.
struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

std::string custom_icon_of(const std::filesystem::path& folder) {
  const std::unique_ptr<GFile, GObjectUnref> file(g_file_new_for_path(folder.c_str()));
  GError* error = nullptr;
  const std::unique_ptr<GFileInfo, GObjectUnref> info(g_file_query_info(
      file.get(), "metadata::custom-icon", G_FILE_QUERY_INFO_NONE, nullptr, &error));
  // On failure GIO returns null and fills in the error, which then belongs to the caller and has
  // to be freed.
  if (!info) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    return {};
  }
  const char* value = g_file_info_get_attribute_string(info.get(), "metadata::custom-icon");
  // A folder without the attribute gives a null pointer, which must not reach std::string. The
  // text belongs to info and is copied into the result before info is released.
  return value != nullptr ? value : "";
}

std::string uri_of(const std::filesystem::path& path) {
  const std::unique_ptr<GFile, GObjectUnref> file(g_file_new_for_path(path.c_str()));
  gchar* uri = g_file_get_uri(file.get());
  // Copied first, because the buffer from GIO has to be released with g_free.
  std::string text = uri;
  g_free(uri);
  return text;
}

// Needs a session bus and the metadata daemon, and skips where either is absent.
TEST(GioFolderIcon, GnomeFilesFindsTheIconInTheMetadataStore) {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    GTEST_SKIP() << "no session bus: run under dbus-run-session";
  }
  if (!std::filesystem::exists("/usr/libexec/gvfsd-metadata")) {
    GTEST_SKIP() << "the gvfs metadata daemon is not installed (Debian: gvfs, gvfs-daemons)";
  }
  test::TestApp app;
  const auto folder = app.root() / "The Matrix - ماتریکس (1999)";
  std::filesystem::create_directory(folder);
  test::write_text(folder / "foldericon.ico", "icon");

  ASSERT_TRUE(set_folder_icon(app.context(), folder));
  // The icon is stored as a URI, in which the spaces and Persian letters of the folder name are
  // escaped. Building the expected value through GIO as well keeps both sides in the same form.
  EXPECT_EQ(custom_icon_of(folder), uri_of(folder / "foldericon.ico"));
  EXPECT_TRUE(app.log_lines().empty());
}

}  // namespace
}  // namespace reelnest::imaging
