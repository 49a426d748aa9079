#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/platform/file_lock.h"
#include "core/platform/file_stamp.h"
#include "core/store/data_documents.h"
#include "core/store/encryption_key.h"
#include "core/store/json_text.h"
#include "core/store/title_history.h"

namespace reelnest::store {

// The one owner of the application data directory's documents (data_documents.h), made once at
// start-up and shared by every thread of the program: the window, the batch worker, the
// background update check, the posting queue.
//
// Each document has its own lock, taken around every read-modify-write, and an advisory lock
// file "<name>.lock" beside it, so that two processes on one data directory (two command-line
// runs, or the window and a command-line run) lose none of each other's changes. What a
// document holds is kept after it was read or written here and read again only when its file
// changed since (see platform::FileStamp). Writes replace a file whole (atomic_file.h), mode
// 0600.
class DataStore {
 public:
  // Opens the data directory of `context` (creating it, 0700, when missing), takes group and
  // other rights from its documents and the key, and makes the key when there is none. Throws
  // when the key can be neither read nor made.
  explicit DataStore(const base::Context& context);
  DataStore(const DataStore&) = delete;
  DataStore& operator=(const DataStore&) = delete;
  ~DataStore();

  EncryptionKey& key() { return key_; }
  // A new Fernet token of `ascii_json` under the key, stamped with the clock's time. Throws
  // when there is no key.
  std::string token_of(std::string_view ascii_json);
  TitleHistory& history() { return history_; }

  // What the document holds now; nothing when it is missing or cannot be read (a document that
  // cannot be read is set aside first). Never throws.
  std::optional<Json> find(const DocumentKind& kind);
  // The same, with an empty object or list (null for any shape) for nothing.
  Json read(const DocumentKind& kind);

  // Replaces the document with `value`. Throws when it cannot be written.
  void write(const DocumentKind& kind, const Json& value);

  // Reads the document, lets `change` change it and writes it back when `change` answers true,
  // all under the document's locks. Answers the document as it is afterwards. Throws what
  // `change` throws, and when the document cannot be written.
  Json update(const DocumentKind& kind, const std::function<bool(Json&)>& change);

  // A read-modify-write that writes text of its own making (a large document kept as text by its
  // user). `work` gets the document's stamp as this store last read or wrote it, a way to read
  // it, and a way to write text (ASCII JSON for an encrypted document, the plain layout
  // otherwise); the stamp after the work is answered.
  struct Transaction {
    std::optional<platform::FileStamp> stamp;
    std::function<std::optional<Json>()> read;
    std::function<void(std::string_view text)> write_text;
  };
  std::optional<platform::FileStamp> transact(const DocumentKind& kind,
                                              const std::function<void(Transaction&)>& work);

  // The document file's stamp now; nothing when it is missing.
  std::optional<platform::FileStamp> stamp(const DocumentKind& kind) const;

  // Deletes the document. Throws std::filesystem::filesystem_error.
  void remove(const DocumentKind& kind);

 private:
  struct Slot;
  Slot& slot(const DocumentKind& kind);
  std::filesystem::path path_of(const DocumentKind& kind) const;
  // The slot's value brought up to the file; the caller holds the slot's mutex.
  const std::optional<Json>& catch_up(Slot& slot);
  std::optional<Json> read_file(const DocumentKind& kind);
  void write_text(Slot& slot, std::string_view text);
  platform::FileLock& lock_file_of(Slot& slot);
  void tighten_existing_files() const;

  base::Context context_;
  EncryptionKey key_;
  std::mutex slots_mutex_;
  std::map<std::string, std::unique_ptr<Slot>, std::less<>> slots_;
  TitleHistory history_;
};

}  // namespace reelnest::store
