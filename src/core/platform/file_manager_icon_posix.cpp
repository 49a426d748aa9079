/*
 * Asks GIO to store the icon's URI as folder metadata and turns a refusal into a message and a
 * flag. GIO objects, errors and strings each have their own release function, so each gets a
 * unique_ptr with the matching deleter and is released on every return path.
 */
#include <gio/gio.h>

#include <memory>

#include "core/platform/file_manager_icon.h"

namespace reelnest::platform {
namespace {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using FilePtr = std::unique_ptr<GFile, GObjectUnref>;

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GFree {
  void operator()(gchar* text) const { g_free(text); }
};
using TextPtr = std::unique_ptr<gchar, GFree>;

constexpr const char* CUSTOM_ICON_ATTRIBUTE = "metadata::custom-icon";

// Without gvfs GIO supports no metadata attribute at all; with gvfs but no session bus the
// attempt ends in a D-Bus error.
bool means_no_store(const GError& error) {
  // Any code in the D-Bus domain counts as a missing store; other failures, such as a denied
  // permission, do not.
  return g_error_matches(&error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED) ||
         g_error_matches(&error, G_IO_ERROR, G_IO_ERROR_DBUS_ERROR) || error.domain == G_DBUS_ERROR;
}

}  // namespace

std::optional<FileManagerIconFailure> set_file_manager_folder_icon(
    const std::filesystem::path& folder, const std::filesystem::path& icon_file) {
  const FilePtr folder_file(g_file_new_for_path(folder.c_str()));
  const FilePtr icon(g_file_new_for_path(icon_file.c_str()));
  const TextPtr icon_uri(g_file_get_uri(icon.get()));
  // GIO requires this to be null before the call and allocates an error into it on failure.
  GError* raw_error = nullptr;
  if (g_file_set_attribute_string(folder_file.get(), CUSTOM_ICON_ATTRIBUTE, icon_uri.get(),
                                  G_FILE_QUERY_INFO_NONE, nullptr, &raw_error)) {
    return std::nullopt;
  }
  const ErrorPtr error(raw_error);
  if (!error) {
    return FileManagerIconFailure{false, "GIO gave no reason"};
  }
  // The message is copied into the result before the error that owns it is freed.
  return FileManagerIconFailure{means_no_store(*error), error->message};
}

}  // namespace reelnest::platform
