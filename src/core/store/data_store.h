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
//
// A document with a journal (the duplicate index, the history) is kept here as its file holds
// it with the journal's records made on it: a change adds one small flushed line to the journal
// (amend) instead of writing the document again, and the document is written whole once, when
// its journal is folded (at a run's end, at the start and end of the program). The journal is
// read, and written, under the document's file lock too, so another process's changes are seen
// as soon as they are made, and a cut at any moment loses no change that amend stored.
//
// Such a document that is an object (the duplicate index) is kept as its members' texts
// (member_texts.h): a process reads it whole once but parses only the members it asks for
// (find_member_of, amend_member), and a fold writes the other members' texts as they were read.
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

  // A change of a document with a journal (data_documents.h) as one record: `record_for` sees the
  // document as it is now and answers the change as a journal record (journal_record.h), or
  // nothing for no change; the record is added to the journal, flushed to the disk, and made on
  // the document kept here, all under the document's locks. The document's own file is written
  // only by fold_journal (or by write, update and remove, which fold as they go). A document
  // without a journal is written whole instead. Throws what `record_for` throws, and when the
  // record cannot be stored (the document then stays as it was).
  void amend(const DocumentKind& kind,
             const std::function<std::optional<Json>(const Json& document)>& record_for);

  // The member `name` of an object document as find would answer it; nothing when the document
  // or the member is missing. A document with a journal is kept by member (member_texts.h), and
  // only this member is parsed. Never throws but std::bad_alloc.
  std::optional<Json> find_member_of(const DocumentKind& kind, std::string_view name);

  // A change of the member `name` of an object document, stored as amend stores its record:
  // `value_for` sees the member as it is now (nothing when missing) and answers its new value,
  // or nothing for no change. Throws as amend does.
  void amend_member(
      const DocumentKind& kind, std::string_view name,
      const std::function<std::optional<Json>(const std::optional<Json>& member)>& value_for);

  // Lets `look` see the document as `find` would answer it, without a copy, under the
  // document's lock. `look` must not call the store. Never throws but what `look` throws.
  void inspect(const DocumentKind& kind,
               const std::function<void(const std::optional<Json>& document)>& look);

  // Writes the document whole with every record of its journal made on it, then empties the
  // journal, under the document's locks; nothing when it has no journal. Throws when the
  // document cannot be written (the journal then stays and keeps every change).
  void fold_journal(const DocumentKind& kind);
  // The same for every document with a journal. Never throws (WARNING line for each failure).
  void fold_journals();

  // Deletes the document and its journal. Throws std::filesystem::filesystem_error.
  void remove(const DocumentKind& kind);

 private:
  struct Slot;
  Slot& slot(const DocumentKind& kind);
  std::filesystem::path path_of(const DocumentKind& kind) const;
  // The slot's document brought up to the file; the caller holds the slot's mutex.
  void catch_up(Slot& slot);
  // The slot's document read from its file anew.
  void load(Slot& slot);
  // The document file's JSON text, decrypted; nothing when it is missing or unreadable (an
  // encrypted one that does not decrypt is set aside).
  std::optional<std::string> read_plain_text(const DocumentKind& kind);
  // Nothing for text that is not JSON of the document's shape, which is then set aside.
  std::optional<Json> parse_document(const DocumentKind& kind, std::string_view text);
  // The file lock for reading a document with a journal; none (WARNING line) when it cannot be
  // taken, and none needed for another document.
  std::unique_lock<platform::FileLock> lock_to_read(Slot& slot);
  // Makes `record` on the slot's document and stores it: one journal line, or the document
  // written whole when it has no journal. The caller holds both locks.
  void store_record(Slot& slot, const Json& record);
  std::filesystem::path journal_path_of(const DocumentKind& kind) const;
  // Makes on the slot's value the journal's lines it has not seen yet; the caller holds both
  // locks.
  void catch_up_journal(Slot& slot);
  void append_record(Slot& slot, const Json& record);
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
