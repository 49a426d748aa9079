#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/store/json_text.h"

// JSON documents kept as Fernet tokens in the application data directory, under one key per
// installation stored beside them in ".key". An unreadable document reads like a missing one.
namespace reelnest::store {

inline constexpr std::string_view KEY_FILE_NAME = ".key";

// The key in ".key" without the white space around it; a new key is made and written when the
// file is absent, or when it holds no valid key (that file is set aside, with an ERROR line and
// a notice for the user). Throws when the file can be neither read nor created.
std::string get_encryption_key(const base::Context& context);

// A new token holding `data` as ASCII JSON. Throws when the key is missing or not a valid key.
std::string encrypt_data(const base::Context& context, const Json& data);

// A new token holding `json_text`, a document's ASCII JSON text as encrypt_data writes it.
std::string encrypt_json_text(const base::Context& context, std::string_view json_text);

// The value inside a token, or nothing for any failure on the way.
std::optional<Json> decrypt_data(const base::Context& context, std::string_view encrypted_data);

// Replaces the document `filename`; failures reach the caller.
void save_encrypted_file(const base::Context& context, std::string_view filename, const Json& data);

// Replaces the document `filename` with `json_text` (ASCII JSON, as encrypt_data writes it);
// failures reach the caller.
void save_encrypted_json_text(const base::Context& context, std::string_view filename,
                              std::string_view json_text);

// The stored value, or nothing when the document is missing or unreadable. A document that does
// not decrypt under the current key or holds no JSON is set aside. Never throws.
std::optional<Json> load_encrypted_file(const base::Context& context, std::string_view filename);

}  // namespace reelnest::store
