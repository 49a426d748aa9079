/*
 * Keeps the title history as one JSON array that is read whole, changed in memory and written back
 * whole. Saving a title loads the list, builds a new one with the title first and replaces the
 * file. Content that does not parse to an array is moved aside and treated as an empty history.
 * Exceptions from reading, parsing and writing are caught and logged rather than passed to the
 * caller.
 */
#include "core/store/title_history.h"

#include <stdexcept>

#include "core/base/local_time.h"
#include "core/store/atomic_file.h"
#include "core/store/unreadable_file.h"

namespace reelnest::store {
namespace {

constexpr std::string_view kSaveError = "خطا در ذخیره تاریخچه: ";

Json history_entry(const base::Context& context, std::string_view title_fa,
                   std::string_view title_en, std::string_view imdb_code,
                   const std::optional<std::string>& year) {
  // The ordered object keeps insertion order, so these assignments fix the member order in the
  // file. `year` is written even when absent, as null.
  Json entry = Json::object();
  entry["title_fa"] = title_fa;
  entry["title_en"] = title_en;
  entry["imdb_code"] = imdb_code;
  entry["year"] = year ? Json(*year) : Json(nullptr);
  entry["date"] = base::format_history_date(base::to_local_date_time(context.clock.now()));
  return entry;
}

void write_history(const base::Context& context, const Json& history) {
  write_file_atomically(context.paths.history_file, to_json_text(history, JsonLayout::indented));
}

}  // namespace

void save_to_history(const base::Context& context, std::string_view title_fa,
                     std::string_view title_en, std::string_view imdb_code,
                     const std::optional<std::string>& year) {
  try {
    const Json history = load_history(context);
    if (!history.is_array()) {
      throw std::runtime_error("the history is not a list");
    }
    Json updated = Json::array();
    updated.push_back(history_entry(context, title_fa, title_en, imdb_code, year));
    for (const Json& entry : history) {
      if (!entry.is_object()) {
        // Thrown before anything is written, so the existing file stays as it is.
        throw std::runtime_error("a history entry is not an object");
      }
      const auto code = entry.find("imdb_code");
      // Only a string code equal to the new one marks the earlier entry; entries with no code or a
      // code of another type are kept.
      const bool same_title = code != entry.end() && code->is_string() && *code == imdb_code;
      // The new entry already counts towards the limit. With 100 stored entries and a new code,
      // the first 99 are kept and the oldest is dropped; if the code was among them, the other 99
      // all fit.
      if (!same_title && updated.size() < MAX_HISTORY_ENTRIES) {
        updated.push_back(entry);
      }
    }
    write_history(context, updated);
  } catch (const std::exception& e) {
    context.log.error(std::string(kSaveError) + e.what());
  }
}

Json load_history(const base::Context& context) {
  const auto& file = context.paths.history_file;
  std::string content;
  try {
    // A missing file is the normal first run, so it gives an empty list without a log line.
    if (!std::filesystem::exists(file)) {
      return Json::array();
    }
    content = read_whole_file(file);
  } catch (const std::exception& e) {
    context.log.error(std::string("خطا در بارگذاری تاریخچه: ") + e.what());
    return Json::array();
  }
  try {
    Json history = parse_json(content);
    if (!history.is_array()) {
      throw std::runtime_error("the history is not a list");
    }
    return history;
  } catch (const std::exception& e) {
    context.log.error(std::string("خطا در بارگذاری تاریخچه: ") + e.what());
    // Kept aside, so that the next save starts a new history instead of overwriting it.
    set_aside_unreadable_file(context, file);
    return Json::array();
  }
}

// Writes `history` as given: neither the entry limit nor the one-entry-per-code rule is applied
// here.
void save_history(const base::Context& context, const Json& history) {
  try {
    write_history(context, history);
  } catch (const std::exception& e) {
    context.log.error(std::string(kSaveError) + e.what());
  }
}

}  // namespace reelnest::store
