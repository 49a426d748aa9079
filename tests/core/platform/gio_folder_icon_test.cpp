// Run under dbus-run-session (see CMakeLists.txt): the session bus starts the gvfs metadata
// daemon on demand, with its store in the test's own XDG_DATA_HOME. The icon is read back as
// GNOME Files, Nemo and Caja read it: the file the attribute names, loaded by gdk-pixbuf.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>

#include "core/base/utf8_path.h"
#include "core/imaging/folder_shell_settings.h"
#include "core/imaging/ico_file.h"
#include "core/store/atomic_file.h"
#include "support/imaging_test_support.h"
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

struct ShownIcon {
  int width = 0;
  int height = 0;
  bool alpha = false;
  Rgba corner;  // the pixel at (200, 10)
};

// The icon the file manager draws for `folder`: the file its custom-icon URI names, decoded by
// gdk-pixbuf. Fails the test when gdk-pixbuf refuses it.
std::optional<ShownIcon> icon_shown_for(const std::filesystem::path& folder) {
  const std::string uri = custom_icon_of(folder);
  const std::unique_ptr<GFile, GObjectUnref> file(g_file_new_for_uri(uri.c_str()));
  gchar* path = g_file_get_path(file.get());
  if (path == nullptr) {
    ADD_FAILURE() << "no local file: " << uri;
    return std::nullopt;
  }
  GError* error = nullptr;
  const std::unique_ptr<GdkPixbuf, GObjectUnref> pixbuf(gdk_pixbuf_new_from_file(path, &error));
  g_free(path);
  if (!pixbuf) {
    ADD_FAILURE() << uri << ": " << error->message;
    g_error_free(error);
    return std::nullopt;
  }
  ShownIcon shown{gdk_pixbuf_get_width(pixbuf.get()),
                  gdk_pixbuf_get_height(pixbuf.get()),
                  gdk_pixbuf_get_has_alpha(pixbuf.get()) != 0,
                  {}};
  const int channels = gdk_pixbuf_get_n_channels(pixbuf.get());
  const guchar* pixel = gdk_pixbuf_read_pixels(pixbuf.get()) +
                        10 * gdk_pixbuf_get_rowstride(pixbuf.get()) + 200 * channels;
  shown.corner = {pixel[0], pixel[1], pixel[2], channels == 4 ? pixel[3] : std::uint8_t{255}};
  return shown;
}

bool metadata_store_reachable() {
  return std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr &&
         std::filesystem::exists("/usr/libexec/gvfsd-metadata");
}

// A title folder with the program's own icon file: a dark square with one half-transparent red
// pixel at (200, 10).
std::filesystem::path title_with_icon(const std::filesystem::path& library) {
  const auto folder = library / "The Matrix - ماتریکس (1999)";
  std::filesystem::create_directories(folder);
  Raster image = test_support::solid(256, 256, Rgba{30, 60, 90, 255});
  fill_span(image, 10, 200, 200, {250, 5, 5, 128});
  store::write_file_atomically(folder / "foldericon.ico", encode_ico(image));
  return folder;
}

constexpr Rgba MARKED_PIXEL{250, 5, 5, 128};

TEST(GioFolderIcon, TheFileManagerLoadsTheIconTheStoreNames) {
  if (!metadata_store_reachable()) {
    GTEST_SKIP() << "no session bus or no gvfs metadata daemon (Debian: gvfs, gvfs-daemons); "
                    "run under dbus-run-session";
  }
  test::TestApp app;
  const auto folder = title_with_icon(app.root());

  ASSERT_TRUE(set_folder_icon(app.context(), folder));
  EXPECT_EQ(custom_icon_of(folder), uri_of(folder / ".foldericon.png"));
  const std::optional<ShownIcon> shown = icon_shown_for(folder);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->width, 256);
  EXPECT_EQ(shown->height, 256);
  EXPECT_TRUE(shown->alpha);
  EXPECT_EQ(shown->corner, MARKED_PIXEL);
  EXPECT_TRUE(app.log_lines().empty());
}

TEST(GioFolderIcon, TheIconsCommandPointsAMovedLibraryAtItsNewPlace) {
  if (!metadata_store_reachable()) {
    GTEST_SKIP() << "no session bus or no gvfs metadata daemon; run under dbus-run-session";
  }
  test::TestApp app;
  const auto old_library = app.root() / "Films";
  ASSERT_TRUE(set_folder_icon(app.context(), title_with_icon(old_library)));
  const auto new_library = app.root() / "فیلم‌ها";
  std::filesystem::rename(old_library, new_library);
  const auto moved = new_library / "The Matrix - ماتریکس (1999)";
  EXPECT_NE(custom_icon_of(moved), uri_of(moved / ".foldericon.png"));

  // The program's data folder goes into the test's own folder, not the user's; XDG_DATA_HOME
  // stays, since it names the metadata store the command writes to.
  const std::string command = "APPDATA='" + base::utf8_of(app.root()) + "' '" + REELNEST_CLI +
                              "' icons '" + base::utf8_of(new_library) + "' > '" +
                              base::utf8_of(app.root() / "out.txt") + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << test::read_text(app.root() / "out.txt");
  EXPECT_EQ(test::read_text(app.root() / "out.txt"), "آیکون 1 پوشه دوباره تنظیم شد\n");
  EXPECT_EQ(custom_icon_of(moved), uri_of(moved / ".foldericon.png"));
  const std::optional<ShownIcon> shown = icon_shown_for(moved);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->corner, MARKED_PIXEL);
}

}  // namespace
}  // namespace reelnest::imaging
