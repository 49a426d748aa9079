/*
 * Builds the text of the duplicate question: the folder lines come first and are then passed,
 * already joined, into the full question.
 */
#include "core/batch/duplicate_question.h"

#include <algorithm>

#include "core/batch/dubsub_label.h"

namespace reelnest::batch {

std::string duplicate_folder_lines(const std::vector<ImdbIndexEntry>& items) {
  std::string lines;
  const std::size_t shown = std::min(items.size(), DUPLICATE_LINES_SHOWN);
  for (std::size_t i = 0; i < shown; ++i) {
    const ImdbIndexEntry& item = items[i];
    // A missing mode and an empty one share the fallback label, so get_dubsub_human() is asked
    // only about non-empty text.
    const std::string label =
        item.mode && !item.mode->empty() ? get_dubsub_human(*item.mode) : std::string("نامشخص");
    if (i > 0) {
      lines += "\n";
    }
    lines += item.path.value_or("") + "  —  (" + label + ")";
  }
  return lines;
}

std::string duplicate_question_text(std::string_view imdb_code, std::string_view folder_lines) {
  return "این IMDb قبلاً ذخیره شده است:\n" + std::string(imdb_code) + "\n\nموارد یافتشده:\n" +
         std::string(folder_lines) + "\n\nآیا مایلید پوشهٔ جدید ساخته شود؟";
}

}  // namespace reelnest::batch
