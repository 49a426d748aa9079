#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/store/json_text.h"

// The title history "film_history.json": a JSON array of at most 100 entries, newest first,
// one per IMDb code. Each entry, in this member order:
//   {"title_fa": text, "title_en": text, "imdb_code": text, "year": text or null,
//    "date": "YYYY-MM-DD HH:MM:SS"}
namespace reelnest::store {

class DataStore;

inline constexpr std::size_t MAX_HISTORY_ENTRIES = 100;

// The history as the data store keeps it. Every change is made under the store's locks on the
// history as it is then, so a window that deletes an entry keeps what a build recorded
// meanwhile; a title's addition is one record of the history's journal, a removal or a clear
// writes the file whole. A change that fails leaves the file as it was (ERROR "خطا در ذخیره
// تاریخچه: {e}"); none throws, each answers whether the file holds the change.
class TitleHistory {
 public:
  TitleHistory(DataStore& store, const base::Context& context) : store_(store), context_(context) {}

  // Puts the title at the front, dropping its earlier entry and anything past the 100th.
  bool add(std::string_view title_fa, std::string_view title_en, std::string_view imdb_code,
           const std::optional<std::string>& year = std::nullopt);
  // Drops the entries of `imdb_code` (an entry without a code has the code "").
  bool remove(std::string_view imdb_code);
  bool clear();
  // What the file holds; an empty array when it is missing or unreadable.
  Json entries();

 private:
  bool change(const std::function<bool(Json&)>& edit);

  DataStore& store_;
  const base::Context& context_;
};

// The history of the program's data store (context.store).
void save_to_history(const base::Context& context, std::string_view title_fa,
                     std::string_view title_en, std::string_view imdb_code,
                     const std::optional<std::string>& year = std::nullopt);
Json load_history(const base::Context& context);
// Replaces the whole history with `history`. Never throws.
void save_history(const base::Context& context, const Json& history);

}  // namespace reelnest::store
