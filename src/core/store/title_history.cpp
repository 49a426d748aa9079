/*
 * Keeps the title history in the data store's HISTORY document. Adding a title goes through the
 * store's amend(), which is handed one record, while removing and clearing edit the whole array
 * inside update() by way of change(). Failures in those store calls are logged and answered with
 * false. The free functions at the end do the same work on the store found in the context.
 */
#include "core/store/title_history.h"

#include <stdexcept>

#include "core/base/local_time.h"
#include "core/store/data_store.h"
#include "core/store/journal_record.h"

namespace reelnest::store {
namespace {

constexpr std::string_view SAVE_ERROR = "خطا در ذخیره تاریخچه: ";

Json history_entry(const base::Context& context, std::string_view title_fa,
                   std::string_view title_en, std::string_view imdb_code,
                   const std::optional<std::string>& year) {
  // Json keeps members in the order they are assigned, so the order of these lines is the order in
  // the file.
  Json entry = Json::object();
  entry["title_fa"] = title_fa;
  entry["title_en"] = title_en;
  entry["imdb_code"] = imdb_code;
  entry["year"] = year ? Json(*year) : Json(nullptr);
  entry["date"] = base::format_history_date(base::to_local_date_time(context.clock.now()));
  return entry;
}

// The view points into `entry` and lasts only as long as that entry stays unchanged. A code that
// is missing or not text counts as empty.
std::string_view code_of(const Json& entry) {
  const auto code = entry.find("imdb_code");
  return code != entry.end() && code->is_string()
             ? std::string_view(code->get_ref<const std::string&>())
             : std::string_view();
}

}  // namespace

// Answers true whenever update() does not throw, even if `edit` found nothing to do; removing an
// unknown code therefore succeeds.
bool TitleHistory::change(const std::function<bool(Json&)>& edit) {
  try {
    store_.update(HISTORY, edit);
    return true;
  } catch (const std::exception& e) {
    context_.log.error(std::string(SAVE_ERROR) + e.what());
    return false;
  }
}

bool TitleHistory::add(std::string_view title_fa, std::string_view title_en,
                       std::string_view imdb_code, const std::optional<std::string>& year) {
  Json entry = history_entry(context_, title_fa, title_en, imdb_code, year);
  try {
    store_.amend(HISTORY, [&](const Json& history) -> std::optional<Json> {
      for (const Json& kept : history) {
        // A single entry of another kind fails the addition before a record is made.
        if (!kept.is_object()) {
          throw std::runtime_error("a history entry is not an object");
        }
      }
      // Moves `entry` out, so the callback can make its record only once.
      return front_record(std::move(entry), "imdb_code", MAX_HISTORY_ENTRIES);
    });
    return true;
  } catch (const std::exception& e) {
    context_.log.error(std::string(SAVE_ERROR) + e.what());
    return false;
  }
}

bool TitleHistory::remove(std::string_view imdb_code) {
  return change([&](Json& history) {
    const std::size_t before = history.size();
    Json kept = Json::array();
    for (const Json& entry : history) {
      // Entries that are not objects are kept, whatever code is asked for.
      if (!entry.is_object() || code_of(entry) != imdb_code) {
        kept.push_back(entry);
      }
    }
    history = std::move(kept);
    // Tells update() whether an entry went: three before and two after is a change.
    return history.size() != before;
  });
}

bool TitleHistory::clear() {
  return change([](Json& history) {
    history = Json::array();
    return true;
  });
}

Json TitleHistory::entries() {
  return store_.read(HISTORY);
}

void save_to_history(const base::Context& context, std::string_view title_fa,
                     std::string_view title_en, std::string_view imdb_code,
                     const std::optional<std::string>& year) {
  // The answer is dropped, so a caller learns of a failure only from the log.
  context.store->history().add(title_fa, title_en, imdb_code, year);
}

Json load_history(const base::Context& context) {
  return context.store->history().entries();
}

void save_history(const base::Context& context, const Json& history) {
  try {
    // Writes without reading the present history first, so entries not in `history` are lost.
    context.store->write(HISTORY, history);
  } catch (const std::exception& e) {
    context.log.error(std::string(SAVE_ERROR) + e.what());
  }
}

}  // namespace reelnest::store
