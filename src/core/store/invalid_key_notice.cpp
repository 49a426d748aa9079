/*
 * Builds the Persian message for an invalid key, listing the encrypted documents that exist in the
 * data directory at the moment of the call. It looks at the disk and changes nothing, so it has to
 * run before those documents are moved away.
 */
#include "core/store/invalid_key_notice.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

#include "core/base/utf8_path.h"
#include "core/store/data_documents.h"

namespace reelnest::store {
namespace {

struct NamedDocument {
  DocumentKind kind;
  std::string_view name;  // as the user knows it
};

constexpr std::array NAMED_DOCUMENTS{
    NamedDocument{IMDB_INDEX, "فهرست تکراری‌ها"},
    NamedDocument{BOT_TOKEN, "توکن ربات تلگرام"},
    NamedDocument{POSTED_RECORD, "فهرست ارسالهای تلگرام"},
    NamedDocument{UPDATE_RECORD, "اطلاع آپدیت"},
    NamedDocument{TMDB_KEY, "کلید TMDB"},
};

constexpr bool every_encrypted_document_is_named() {
  return std::ranges::all_of(ALL_DOCUMENTS, [](const DocumentKind& kind) {
    return kind.form != DocumentForm::encrypted ||
           std::ranges::any_of(NAMED_DOCUMENTS, [&](const NamedDocument& named) {
             return named.kind.file_name == kind.file_name;
           });
  });
}
// Stops the build when an encrypted entry of ALL_DOCUMENTS has no name for the user, since the
// notice would silently leave that document out.
static_assert(every_encrypted_document_is_named(), "a new encrypted document needs its name here");

constexpr std::string_view NEW_KEY =
    "کلید رمزگذاری (.key) معتبر نیست "
    "و کلید تازه‌ای ساخته می‌شود";
constexpr std::string_view SET_ASIDE =
    "؛ این داده‌ها که با کلید پیشین "
    "رمزگذاری شده‌اند "
    "کنار گذاشته می‌شوند: ";

}  // namespace

std::string invalid_key_notice(const std::filesystem::path& app_data_dir) {
  std::string names;
  for (const NamedDocument& document : NAMED_DOCUMENTS) {
    std::error_code error;
    // The error_code overload answers false instead of throwing, so a document that cannot be
    // checked is left out.
    if (std::filesystem::exists(app_data_dir / base::path_from_utf8(document.kind.file_name),
                                error)) {
      names += (names.empty() ? "" : "، ") + std::string(document.name);
    }
  }
  // With no document found, the notice is the first sentence alone.
  return std::string(NEW_KEY) + (names.empty() ? "" : std::string(SET_ASIDE) + names) + ".";
}

}  // namespace reelnest::store
