#include "core/store/encryption_key.h"

#include <stdexcept>

#include "core/base/unicode_space.h"
#include "core/store/atomic_file.h"
#include "core/store/data_documents.h"
#include "core/store/invalid_key_notice.h"
#include "core/store/unreadable_file.h"

namespace reelnest::store {
namespace {

constexpr std::string_view KEY_WRITTEN_BACK =
    "کلید رمزگذاری (.key) معتبر نبود؛ کلیدی که برنامه در حافظه داشت دوباره نوشته شد.";

// Another process may replace a bad key between our reading it and our writing ours; a few
// rounds always settle on one key.
constexpr int OBTAIN_ROUNDS = 4;

}  // namespace

EncryptionKey::EncryptionKey(const base::Context& context)
    : context_(context),
      path_(context.paths.app_data_dir / KEY_FILE_NAME),
      file_lock_(context.paths.app_data_dir / (std::string(KEY_FILE_NAME) + ".lock")) {}

std::string EncryptionKey::text() {
  return current().to_base64();
}

FernetKey EncryptionKey::current() {
  const std::lock_guard lock(mutex_);
  if (key_ && platform::file_stamp(path_) == stamp_ && stamp_) {
    return *key_;
  }
  return obtain();
}

std::optional<FernetKey> EncryptionKey::read_valid_key_file() {
  const std::string content = read_whole_file(path_);
  return FernetKey::from_base64(base::strip_unicode_space(content));
}

FernetKey EncryptionKey::obtain() {
  std::filesystem::create_directories(path_.parent_path());
  const std::lock_guard held(file_lock_);
  for (int round = 0; round < OBTAIN_ROUNDS; ++round) {
    std::optional<platform::FileStamp> stamp = platform::file_stamp(path_);
    if (stamp) {
      if (std::optional<FernetKey> key = read_valid_key_file()) {
        key_ = key;
        stamp_ = stamp;
        return *key;
      }
      if (key_) {
        context_.log.error(std::string(KEY_WRITTEN_BACK));
      } else {
        // Documents under the lost key no longer decrypt and are set aside when read next.
        const std::string notice = invalid_key_notice(context_.paths.app_data_dir);
        context_.log.error(notice);
        context_.notices->add(notice);
      }
      if (!set_aside_unreadable_file(context_, path_)) {
        throw std::runtime_error("the key file .key is invalid and cannot be set aside");
      }
    }
    // The key in memory, when there is one, keeps every document written with it readable.
    const FernetKey key = key_ ? *key_ : FernetKey::generate();
    if (write_file_exclusively(path_, key.to_base64())) {
      key_ = key;
      stamp_ = platform::file_stamp(path_);
      return key;
    }
  }
  throw std::runtime_error("the key file .key keeps changing");
}

}  // namespace reelnest::store
