#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "core/base/context.h"
#include "core/platform/file_lock.h"
#include "core/platform/file_stamp.h"
#include "core/store/fernet.h"

namespace reelnest::store {

// The installation's key ".key", made once and kept in memory by the data store. The file
// appears complete or not at all: a new key is written to a temporary file that is then given
// the name without replacing, so of two processes making the first key at once one wins and
// the other takes the winner's key. A key file that vanishes while the program runs is written
// back from memory; one that another process replaced is taken up; one that holds no valid key
// is set aside (ERROR line and a notice) and a key is written in its place. A key file may have
// white space around the key.
class EncryptionKey {
 public:
  explicit EncryptionKey(const base::Context& context);

  // The key in force, as its 44-character text and as a key. Throws when no key can be read
  // or made.
  std::string text();
  FernetKey current();

 private:
  // Reads the key file, or makes it; the caller holds mutex_.
  FernetKey obtain();
  std::optional<FernetKey> read_valid_key_file();

  const base::Context& context_;
  const std::filesystem::path path_;
  std::mutex mutex_;
  platform::FileLock file_lock_;
  std::optional<FernetKey> key_;
  std::optional<platform::FileStamp> stamp_;
};

}  // namespace reelnest::store
