#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace reelnest::store {

using Json = nlohmann::ordered_json;

// How a document is laid out on disk. Every layout matches Python's json.dumps byte for byte,
// so files written by either side read the same:
//   indented    indent=2, ensure_ascii=False          user settings, history
//   one_line    separators (", ", ": "), non-ASCII as itself      cache entries
//   ascii_line  separators (", ", ": "), ensure_ascii=True        encrypted payloads
enum class JsonLayout { indented, one_line, ascii_line };

// Throws std::invalid_argument for text that is not valid UTF-8.
std::string to_json_text(const Json& value, JsonLayout layout);

// Arrays and objects nested deeper than this are refused: copying and writing a document are
// recursive, and no file or answer the program reads comes near it.
inline constexpr std::size_t MAX_JSON_DEPTH = 128;

// Parses any JSON text. Throws nlohmann::json::exception when it is not JSON or nests deeper
// than MAX_JSON_DEPTH.
Json parse_json(std::string_view text);

}  // namespace reelnest::store
