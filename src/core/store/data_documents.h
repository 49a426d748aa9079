#pragma once

#include <array>
#include <string_view>

#include "core/base/constants.h"
#include "core/base/log_file.h"

// The documents of the application data directory. The data store (data_store.h) is the only
// code that opens them.
namespace reelnest::store {

inline constexpr std::string_view KEY_FILE_NAME = ".key";

enum class DocumentForm {
  encrypted,  // one Fernet token holding ASCII JSON (encrypted_store.h)
  plain,      // JSON indented by 2, non-ASCII text as itself
};

// What a document must hold; when it is missing or cannot be read it reads as an empty one
// (null for `any`).
enum class DocumentShape { object, list, any };

struct DocumentKind {
  std::string_view file_name;
  DocumentForm form;
  DocumentShape shape;
  // A plain document that is not JSON of its shape: the head of the line logged before it is
  // set aside, and the line's level. An encrypted one is set aside with the set-aside line only.
  std::string_view unreadable_line = {};
  base::LogLevel unreadable_level = base::LogLevel::debug;
  // A document that changes a little at a time has a journal beside it: one line per change
  // (journal_record.h), in the document's form (a Fernet token of the record's ASCII JSON, or the
  // ASCII JSON itself), made on the document as its file holds it. Older versions read the
  // document alone.
  std::string_view journal_file_name = {};

  friend bool operator==(const DocumentKind& a, const DocumentKind& b) {
    return a.file_name == b.file_name;
  }
};

inline constexpr DocumentKind IMDB_INDEX{base::IMDB_INDEX_FILE, DocumentForm::encrypted,
                                         DocumentShape::object, {},
                                         base::LogLevel::debug, "imdb_index.journal"};
inline constexpr DocumentKind UPDATE_RECORD{"update_info.json", DocumentForm::encrypted,
                                            DocumentShape::object};
inline constexpr DocumentKind BOT_TOKEN{"telegram_bot.json", DocumentForm::encrypted,
                                        DocumentShape::object};
// {"tmdb_api_key": "..."}: the TMDB key the user saved in the program.
inline constexpr DocumentKind TMDB_KEY{"tmdb_key.json", DocumentForm::encrypted,
                                       DocumentShape::object};
inline constexpr DocumentKind POSTED_RECORD{"telegram_posts.json", DocumentForm::encrypted,
                                            DocumentShape::object};
inline constexpr DocumentKind HISTORY{
    base::HISTORY_FILE_NAME,     DocumentForm::plain,   DocumentShape::list,
    "خطا در بارگذاری تاریخچه: ", base::LogLevel::error, "film_history.journal"};
inline constexpr DocumentKind USER_SETTINGS{base::USER_SETTINGS_FILE_NAME, DocumentForm::plain,
                                            DocumentShape::object,
                                            "خطا در خواندن تنظیمات کاربر: ", base::LogLevel::debug};

inline constexpr std::array ALL_DOCUMENTS{IMDB_INDEX, UPDATE_RECORD, BOT_TOKEN, POSTED_RECORD,
                                          HISTORY,    USER_SETTINGS, TMDB_KEY};

}  // namespace reelnest::store
