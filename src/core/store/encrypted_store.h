#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/store/data_documents.h"
#include "core/store/json_text.h"

// JSON documents kept as Fernet tokens in the application data directory, under one key per
// installation stored beside them in ".key" (encryption_key.h). An unreadable document reads
// like a missing one. These go through the program's data store (context.store).
namespace reelnest::store {

// The key's 44-character text. Throws when it can be neither read nor made.
std::string get_encryption_key(const base::Context& context);

// A new token holding `data` as ASCII JSON. Throws when there is no key.
std::string encrypt_data(const base::Context& context, const Json& data);

// The value inside a token, or nothing for any failure on the way.
std::optional<Json> decrypt_data(const base::Context& context, std::string_view encrypted_data);

// Replaces the document `filename`; failures reach the caller.
void save_encrypted_file(const base::Context& context, std::string_view filename, const Json& data);

// The stored value, or nothing when the document is missing or unreadable. A document that does
// not decrypt under the current key or holds no JSON is set aside. Never throws.
std::optional<Json> load_encrypted_file(const base::Context& context, std::string_view filename);

}  // namespace reelnest::store
