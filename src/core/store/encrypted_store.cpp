#include "core/store/encrypted_store.h"

#include <chrono>
#include <stdexcept>

#include "core/base/utf8_path.h"
#include "core/store/atomic_file.h"
#include "core/store/fernet.h"

namespace reelnest::store {
namespace {

std::filesystem::path document_path(const base::Context& context, std::string_view filename) {
  return context.paths.app_data_dir / base::path_from_utf8(filename);
}

FernetKey current_key(const base::Context& context) {
  auto key = FernetKey::from_base64(get_encryption_key(context));
  if (!key) {
    throw std::runtime_error("the key file .key does not hold a valid Fernet key");
  }
  return *key;
}

}  // namespace

std::string get_encryption_key(const base::Context& context) {
  const auto key_file = context.paths.app_data_dir / KEY_FILE_NAME;
  if (std::filesystem::exists(key_file)) {
    return read_whole_file(key_file);
  }
  std::filesystem::create_directories(context.paths.app_data_dir);
  std::string key = FernetKey::generate().to_base64();
  write_file_atomically(key_file, key);
  return key;
}

std::string encrypt_data(const base::Context& context, const Json& data) {
  const FernetKey key = current_key(context);
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(context.clock.now().time_since_epoch());
  return fernet_encrypt(key, to_json_text(data, JsonLayout::ascii_line), now.count());
}

std::optional<Json> decrypt_data(const base::Context& context, std::string_view encrypted_data) {
  try {
    const auto plaintext = fernet_decrypt(current_key(context), encrypted_data);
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
  const std::string token = encrypt_data(context, data);
  write_file_atomically(document_path(context, filename), token);
}

std::optional<Json> load_encrypted_file(const base::Context& context, std::string_view filename) {
  try {
    const auto path = document_path(context, filename);
    if (!std::filesystem::exists(path)) {
      return std::nullopt;
    }
    return decrypt_data(context, read_whole_file(path));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace reelnest::store
