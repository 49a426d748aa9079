/*
 * Turns JSON into encrypted tokens and documents and back, keeping no state of its own. The key,
 * the locks and the files belong to context.store; the code here picks the document's kind, the
 * JSON layout and what a failed decryption answers.
 */
#include "core/store/encrypted_store.h"

#include <algorithm>

#include "core/store/data_store.h"
#include "core/store/fernet.h"

namespace reelnest::store {
namespace {

// A document of the program by its name; any other name is an encrypted document of any JSON.
DocumentKind encrypted_kind(std::string_view filename) {
  const auto known = std::ranges::find(ALL_DOCUMENTS, filename, &DocumentKind::file_name);
  // A known encrypted document keeps its own shape; an unknown name, or a known one of another
  // form, gets the generic encrypted kind.
  if (known != ALL_DOCUMENTS.end() && known->form == DocumentForm::encrypted) {
    return *known;
  }
  return {filename, DocumentForm::encrypted, DocumentShape::any};
}

}  // namespace

std::string get_encryption_key(const base::Context& context) {
  return context.store->key().text();
}

std::string encrypt_data(const base::Context& context, const Json& data) {
  return context.store->token_of(to_json_text(data, JsonLayout::ascii_line));
}

std::optional<Json> decrypt_data(const base::Context& context, std::string_view encrypted_data) {
  // The key is fetched inside the try as well: current() throws when no key can be read or made,
  // and that too is answered with nothing.
  try {
    const auto plaintext = fernet_decrypt(context.store->key().current(), encrypted_data);
    if (!plaintext) {
      return std::nullopt;
    }
    return parse_json(*plaintext);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void save_encrypted_file(const base::Context& context, std::string_view filename,
                         const Json& data) {
  context.store->write(encrypted_kind(filename), data);
}

std::optional<Json> load_encrypted_file(const base::Context& context, std::string_view filename) {
  return context.store->find(encrypted_kind(filename));
}

}  // namespace reelnest::store
