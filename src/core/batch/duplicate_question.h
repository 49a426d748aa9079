#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/batch/imdb_index.h"

// The question asked before a title that the duplicate index lists is built again.
namespace reelnest::batch {

inline constexpr std::string_view DUPLICATE_QUESTION_TITLE = "فیلم تکراری";
inline constexpr std::size_t DUPLICATE_LINES_SHOWN = 6;

// One line per folder, "{path}  —  ({label})" with the Persian label of its mode or
// "نامشخص"; the first six joined by line breaks.
std::string duplicate_folder_lines(const std::vector<ImdbIndexEntry>& items);

std::string duplicate_question_text(std::string_view imdb_code, std::string_view folder_lines);

}  // namespace reelnest::batch
