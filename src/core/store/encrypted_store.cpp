#include "core/store/encrypted_store.h"

#include <chrono>
#include <stdexcept>

#include "core/base/unicode_space.h"
#include "core/base/utf8_path.h"
#include "core/store/atomic_file.h"
#include "core/store/fernet.h"
#include "core/store/unreadable_file.h"

namespace reelnest::store {
namespace {

std::filesystem::path document_path(const base::Context& context, std::string_view filename) {
  return context.paths.app_data_dir / base::path_from_utf8(filename);
}

constexpr std::string_view kInvalidKey =
    "کلید رمزگذاری (.key) معتبر نیست؛ "
    "فهرست تکراری‌ها کنار گذاشته شد "
    "و از نو ساخته می‌شود.";

FernetKey current_key(const base::Context& context) {
  auto key = FernetKey::from_base64(get_encryption_key(context));
  if (!key) {
    throw std::runtime_error("the key file .key does not hold a valid Fernet key");
  }
  return *key;
}

std::string new_key(const base::Context& context, const std::filesystem::path& key_file) {
  std::filesystem::create_directories(context.paths.app_data_dir);
  std::string key = FernetKey::generate().to_base64();
  write_file_atomically(key_file, key);
  return key;
}

}  // namespace

std::string get_encryption_key(const base::Context& context) {
  const auto key_file = context.paths.app_data_dir / KEY_FILE_NAME;
  if (!std::filesystem::exists(key_file)) {
    return new_key(context, key_file);
  }
  // An editor leaves a line break after the key; that is still the same key.
  const std::string content = read_whole_file(key_file);
  const std::string key(base::strip_unicode_space(content));
  if (FernetKey::from_base64(key)) {
    return key;
  }
  // The documents under the lost key are set aside when they are read next, since they no
  // longer decrypt; the key file itself is kept aside too.
  context.log.error(std::string(kInvalidKey));
  context.notices->add(std::string(kInvalidKey));
  if (!set_aside_unreadable_file(context, key_file)) {
    throw std::runtime_error("the key file .key is invalid and cannot be set aside");
  }
  return new_key(context, key_file);
}

std::string encrypt_json_text(const base::Context& context, std::string_view json_text) {
  const FernetKey key = current_key(context);
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(context.clock.now().time_since_epoch());
  return fernet_encrypt(key, json_text, now.count());
}

std::string encrypt_data(const base::Context& context, const Json& data) {
  return encrypt_json_text(context, to_json_text(data, JsonLayout::ascii_line));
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
  save_encrypted_json_text(context, filename, to_json_text(data, JsonLayout::ascii_line));
}

void save_encrypted_json_text(const base::Context& context, std::string_view filename,
                              std::string_view json_text) {
  const std::string token = encrypt_json_text(context, json_text);
  write_file_atomically(document_path(context, filename), token);
}

std::optional<Json> load_encrypted_file(const base::Context& context, std::string_view filename) {
  try {
    const auto path = document_path(context, filename);
    if (!std::filesystem::exists(path)) {
      return std::nullopt;
    }
    const std::string token = read_whole_file(path);
    current_key(context);  // a key that cannot be had at all is no reason to set a document aside
    std::optional<Json> value = decrypt_data(context, token);
    if (!value) {
      // Under another key, or damaged: kept aside rather than overwritten by the next save.
      set_aside_unreadable_file(context, path);
    }
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace reelnest::store
