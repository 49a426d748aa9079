#include "core/store/data_store.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "core/base/utf8_path.h"
#include "core/platform/file_append.h"
#include "core/platform/file_lock.h"
#include "core/platform/platform.h"
#include "core/store/atomic_file.h"
#include "core/store/journal_record.h"
#include "core/store/member_texts.h"
#include "core/store/plain_text.h"
#include "core/store/unreadable_file.h"

namespace reelnest::store {
namespace {

constexpr std::string_view LOCK_SUFFIX = ".lock";
constexpr std::string_view SET_ASIDE_INFIX = ".unreadable-";

Json empty_of(const DocumentKind& kind) {
  switch (kind.shape) {
    case DocumentShape::object:
      return Json::object();
    case DocumentShape::list:
      return Json::array();
    case DocumentShape::any:
      break;
  }
  return nullptr;
}

bool has_shape(const DocumentKind& kind, const Json& value) {
  switch (kind.shape) {
    case DocumentShape::object:
      return value.is_object();
    case DocumentShape::list:
      return value.is_array();
    case DocumentShape::any:
      break;
  }
  return true;
}

JsonLayout layout_of(const DocumentKind& kind) {
  return kind.form == DocumentForm::encrypted ? JsonLayout::ascii_line : JsonLayout::indented;
}

bool has_journal(const DocumentKind& kind) {
  return !kind.journal_file_name.empty();
}

// An object that changes a member at a time is kept as its members' texts (member_texts.h): a
// large one is then read without parsing every member and written without writing each again.
bool kept_by_member(const DocumentKind& kind) {
  return has_journal(kind) && kind.shape == DocumentShape::object &&
         layout_of(kind) == JsonLayout::ascii_line;
}

// Makes a journal's member record on the members; other records throw std::runtime_error.
void apply_member_record(MemberTexts& members, const Json& record) {
  const Json* name = find_member(record, "set");
  const Json* value = find_member(record, "to");
  if (name == nullptr || !name->is_string() || value == nullptr) {
    throw std::runtime_error("a record that does not fit the document");
  }
  members.set(name->get_ref<const std::string&>(), *value);
}

// The bytes of `path` from `offset` to its end.
std::string read_file_from(const std::filesystem::path& path, std::uintmax_t offset) {
  std::ifstream stream(path, std::ios::binary);
  stream.seekg(static_cast<std::streamoff>(offset));
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) {
    throw std::system_error(EIO, std::generic_category(), "cannot read " + base::utf8_of(path));
  }
  return bytes;
}

}  // namespace

// One document: `mutex` orders this process's threads, `file_lock` other processes. When
// `known`, `value` (`members` for a document kept by member) is what the file held when `stamp`
// was taken (nothing: missing or unreadable), with the records of the journal's first
// `journal_end` bytes made on it; `journal_torn` when the journal goes on past them with a line
// a cut left unfinished.
struct DataStore::Slot {
  Slot(const DocumentKind& of, std::filesystem::path lock_path)
      : name(of.file_name), kind(of), file_lock(std::move(lock_path)) {
    kind.file_name = name;
  }
  std::string name;
  DocumentKind kind;
  std::mutex mutex;
  platform::FileLock file_lock;
  std::optional<platform::FileStamp> stamp;
  bool known = false;
  std::optional<Json> value;
  std::optional<MemberTexts> members;
  std::uintmax_t journal_end = 0;
  bool journal_torn = false;

  bool by_member() const { return kept_by_member(kind); }
  bool present() const { return by_member() ? members.has_value() : value.has_value(); }
  // The document whole; a copy for one kept by member.
  std::optional<Json> whole() const {
    if (!by_member()) {
      return value;
    }
    return members ? std::optional<Json>(members->object()) : std::nullopt;
  }
  void hold(const Json& document) {
    if (by_member()) {
      members.emplace().assign(document);
    } else {
      value = document;
    }
  }
  void apply(const Json& record) {
    if (by_member()) {
      apply_member_record(members ? *members : members.emplace(), record);
      return;
    }
    if (!value) {
      value = empty_of(kind);
    }
    apply_journal_record(*value, record);
  }
  std::string text() const {
    return by_member() ? members->document() : to_json_text(*value, layout_of(kind));
  }
  void clear() {
    value.reset();
    members.reset();
  }
};

DataStore::DataStore(const base::Context& context)
    : context_(context), key_(context_), history_(*this, context_) {
  context_.store.reset();  // the store is not a service of its own
  const std::filesystem::path& folder = context_.paths.app_data_dir;
  if (std::filesystem::create_directories(folder)) {
    platform::restrict_to_owner(folder);
  }
  tighten_existing_files();
  try {
    key_.current();
  } catch (const std::exception& e) {
    // Tried again by the first document that needs it, which then fails as it would have.
    context_.log.error(std::string("کلید رمزگذاری ساخته نشد: ") + e.what());
  }
}

DataStore::~DataStore() = default;

std::filesystem::path DataStore::path_of(const DocumentKind& kind) const {
  return context_.paths.app_data_dir / base::path_from_utf8(kind.file_name);
}

void DataStore::tighten_existing_files() const {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(context_.paths.app_data_dir, error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = base::utf8_of(entry->path().filename());
    const auto belongs = [&](std::string_view document) {
      return name == document || (name.starts_with(document) &&
                                  (name.substr(document.size()).starts_with(SET_ASIDE_INFIX) ||
                                   name.substr(document.size()) == LOCK_SUFFIX));
    };
    bool ours = belongs(KEY_FILE_NAME);
    for (const DocumentKind& kind : ALL_DOCUMENTS) {
      ours =
          ours || belongs(kind.file_name) || (has_journal(kind) && name == kind.journal_file_name);
    }
    std::error_code ignored;
    if (ours && entry->is_regular_file(ignored)) {
      try {
        platform::restrict_to_owner(entry->path());
      } catch (const std::exception& e) {
        context_.log.warning(std::string("دسترسی فایل محدود نشد: ") + e.what());
      }
    }
  }
}

DataStore::Slot& DataStore::slot(const DocumentKind& kind) {
  const std::lock_guard lock(slots_mutex_);
  auto found = slots_.find(kind.file_name);
  if (found == slots_.end()) {
    std::filesystem::path lock_path = path_of(kind);
    lock_path += base::path_from_utf8(LOCK_SUFFIX);
    found = slots_
                .emplace(std::string(kind.file_name),
                         std::make_unique<Slot>(kind, std::move(lock_path)))
                .first;
  }
  return *found->second;
}

std::optional<std::string> DataStore::read_plain_text(const DocumentKind& kind) {
  const std::filesystem::path path = path_of(kind);
  std::string content;
  try {
    if (!std::filesystem::exists(path)) {
      return std::nullopt;
    }
    content = read_whole_file(path);
  } catch (const std::exception& e) {
    if (!kind.unreadable_line.empty()) {
      context_.log.write(kind.unreadable_level, std::string(kind.unreadable_line) + e.what());
    }
    return std::nullopt;
  }
  try {
    if (kind.form == DocumentForm::encrypted) {
      // A key that cannot be had at all is no reason to set a document aside.
      const FernetKey key = key_.current();
      std::optional<std::string> plaintext = fernet_decrypt(key, content);
      if (!plaintext) {
        throw std::runtime_error("the token does not decrypt under the key");
      }
      content = std::move(*plaintext);
    }
  } catch (const std::exception&) {
    if (platform::file_stamp(path)) {
      set_aside_unreadable_file(context_, path);
    }
    return std::nullopt;
  }
  return content;
}

std::optional<Json> DataStore::parse_document(const DocumentKind& kind, std::string_view text) {
  try {
    Json value = parse_json(text);
    if (!has_shape(kind, value)) {
      throw std::runtime_error(kind.shape == DocumentShape::list ? "the document is not a list"
                                                                 : "the document is not an object");
    }
    return value;
  } catch (const std::exception& e) {
    if (!kind.unreadable_line.empty()) {
      context_.log.write(kind.unreadable_level, std::string(kind.unreadable_line) + e.what());
    }
    // Kept aside rather than overwritten by the next save.
    set_aside_unreadable_file(context_, path_of(kind));
    return std::nullopt;
  }
}

void DataStore::load(Slot& slot) {
  slot.clear();
  const std::optional<std::string> text = read_plain_text(slot.kind);
  if (!text) {
    return;
  }
  if (slot.by_member()) {
    slot.members = MemberTexts::scan(*text);
    if (slot.members) {
      return;
    }
  }
  // What the scan leaves to the full parser, and every other document.
  const std::optional<Json> value = parse_document(slot.kind, *text);
  if (value) {
    slot.hold(*value);
  }
}

void DataStore::catch_up(Slot& slot) {
  const std::filesystem::path path = path_of(slot.kind);
  const std::optional<platform::FileStamp> now = platform::file_stamp(path);
  if (!slot.known || now != slot.stamp) {
    slot.known = false;
    load(slot);
    slot.known = true;
    // A file set aside while it was read is gone; one that another process replaced while it
    // was read has another stamp, and is read again next time.
    slot.stamp = platform::file_stamp(path) ? now : std::nullopt;
    slot.journal_end = 0;
    slot.journal_torn = false;
  }
  if (has_journal(slot.kind)) {
    catch_up_journal(slot);
  }
}

std::filesystem::path DataStore::journal_path_of(const DocumentKind& kind) const {
  return context_.paths.app_data_dir / base::path_from_utf8(kind.journal_file_name);
}

void DataStore::catch_up_journal(Slot& slot) {
  const std::filesystem::path journal = journal_path_of(slot.kind);
  std::error_code missing;
  const std::uintmax_t size = std::filesystem::file_size(journal, missing);
  if (missing) {
    // Emptied by a fold, which wrote its records into the document first.
    slot.journal_end = 0;
    slot.journal_torn = false;
    return;
  }
  if (size < slot.journal_end) {
    // Emptied and begun again while the document kept its stamp: read both anew.
    load(slot);
    slot.stamp = platform::file_stamp(path_of(slot.kind));
    slot.journal_end = 0;
  }
  if (size == slot.journal_end) {
    return;
  }
  std::string bytes;
  try {
    bytes = read_file_from(journal, slot.journal_end);
  } catch (const std::exception& e) {
    context_.log.warning(std::string("دفترچه تغییرات خوانده نشد: ") + e.what());
    return;
  }
  const std::size_t complete = bytes.rfind('\n') == std::string::npos ? 0 : bytes.rfind('\n') + 1;
  std::string_view lines(bytes.data(), complete);
  std::optional<FernetKey> key;
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    const std::string_view line = lines.substr(0, end);
    lines.remove_prefix(end + 1);
    if (line.empty()) {
      continue;
    }
    try {
      std::string text(line);
      if (slot.kind.form == DocumentForm::encrypted) {
        if (!key) {
          key = key_.current();
        }
        std::optional<std::string> plaintext = fernet_decrypt(*key, text);
        if (!plaintext) {
          throw std::runtime_error("the record does not decrypt under the key");
        }
        text = std::move(*plaintext);
      }
      slot.apply(parse_json(text));
    } catch (const std::exception& e) {
      // The line a cut left unfinished before a later record, or one made under another key.
      context_.log.debug(std::string("رکورد دفترچه تغییرات کنار گذاشته شد: ") + e.what());
    }
  }
  slot.journal_end += complete;
  slot.journal_torn = complete < bytes.size();
}

void DataStore::append_record(Slot& slot, const Json& record) {
  const std::string text = to_json_text(record, JsonLayout::ascii_line);
  std::string line = slot.journal_torn ? "\n" : "";
  line += slot.kind.form == DocumentForm::encrypted ? token_of(text) : text;
  line += '\n';
  const std::filesystem::path journal = journal_path_of(slot.kind);
  platform::append_durably(journal, line);
  slot.journal_end = std::filesystem::file_size(journal);
  slot.journal_torn = false;
}

std::string DataStore::token_of(std::string_view ascii_json) {
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(context_.clock.now().time_since_epoch());
  return fernet_encrypt(key_.current(), ascii_json, now.count());
}

platform::FileLock& DataStore::lock_file_of(Slot& slot) {
  // The lock file lives in the folder, which the user may have deleted meanwhile.
  std::filesystem::create_directories(context_.paths.app_data_dir);
  return slot.file_lock;
}

void DataStore::write_text(Slot& slot, std::string_view text) {
  const std::filesystem::path path = path_of(slot.kind);
  if (slot.kind.form == DocumentForm::encrypted) {
    write_file_atomically(path, token_of(text), Durability::flushed, Access::owner_only);
  } else {
    write_file_atomically(path, text, Durability::flushed, Access::owner_only);
  }
  slot.stamp = platform::file_stamp(path);
  if (has_journal(slot.kind)) {
    // The document holds the journal's records now.
    slot.journal_end = 0;
    slot.journal_torn = false;
    std::error_code error;
    std::filesystem::remove(journal_path_of(slot.kind), error);
    if (error) {
      context_.log.warning("دفترچه تغییرات پاک نشد: " + error.message());
    }
  }
}

std::optional<Json> DataStore::find(const DocumentKind& kind) {
  std::optional<Json> value;
  inspect(kind, [&](const std::optional<Json>& document) { value = document; });
  return value;
}

std::unique_lock<platform::FileLock> DataStore::lock_to_read(Slot& slot) {
  std::unique_lock<platform::FileLock> held;
  if (!has_journal(slot.kind)) {
    return held;
  }
  // Another process appends to the journal, and folds it, only under the file lock.
  try {
    held = std::unique_lock(lock_file_of(slot));
  } catch (const std::exception& e) {
    context_.log.warning(std::string("قفل سند گرفته نشد: ") + e.what());
  }
  return held;
}

void DataStore::inspect(const DocumentKind& kind,
                        const std::function<void(const std::optional<Json>&)>& look) {
  Slot& slot = this->slot(kind);
  const std::lock_guard lock(slot.mutex);
  const std::unique_lock<platform::FileLock> held = lock_to_read(slot);
  catch_up(slot);
  if (slot.by_member()) {
    look(slot.whole());
  } else {
    look(slot.value);
  }
}

std::optional<Json> DataStore::find_member_of(const DocumentKind& kind, std::string_view name) {
  Slot& slot = this->slot(kind);
  const std::lock_guard lock(slot.mutex);
  const std::unique_lock<platform::FileLock> held = lock_to_read(slot);
  catch_up(slot);
  if (slot.by_member()) {
    return slot.members ? slot.members->value_of(name) : std::nullopt;
  }
  const Json* member = slot.value ? store::find_member(*slot.value, name) : nullptr;
  return member != nullptr ? std::optional<Json>(*member) : std::nullopt;
}

Json DataStore::read(const DocumentKind& kind) {
  return find(kind).value_or(empty_of(kind));
}

void DataStore::write(const DocumentKind& kind, const Json& value) {
  Slot& slot = this->slot(kind);
  const std::string text = to_json_text(value, layout_of(kind));
  const std::lock_guard lock(slot.mutex);
  const std::lock_guard held(lock_file_of(slot));
  slot.known = false;
  write_text(slot, text);
  // A value of another shape is written as it is; reading it sets it aside.
  if (has_shape(kind, value)) {
    slot.hold(value);
    slot.known = true;
  }
}

Json DataStore::update(const DocumentKind& kind, const std::function<bool(Json&)>& change) {
  Slot& slot = this->slot(kind);
  const std::lock_guard lock(slot.mutex);
  const std::lock_guard held(lock_file_of(slot));
  catch_up(slot);
  Json value = (slot.by_member() ? slot.whole() : slot.value).value_or(empty_of(kind));
  if (change(value)) {
    slot.known = false;
    write_text(slot, to_json_text(value, layout_of(kind)));
    slot.hold(value);
    slot.known = true;
  }
  return value;
}

void DataStore::amend(const DocumentKind& kind,
                      const std::function<std::optional<Json>(const Json&)>& record_for) {
  Slot& slot = this->slot(kind);
  const std::lock_guard lock(slot.mutex);
  const std::lock_guard held(lock_file_of(slot));
  catch_up(slot);
  std::optional<Json> record;
  if (slot.by_member()) {
    record = record_for(slot.whole().value_or(empty_of(kind)));
  } else {
    const Json empty = empty_of(kind);
    // Not `value ? *value : empty_of(kind)`, which would copy the document.
    record = record_for(slot.value ? *slot.value : empty);
  }
  if (record) {
    store_record(slot, *record);
  }
}

void DataStore::amend_member(
    const DocumentKind& kind, std::string_view name,
    const std::function<std::optional<Json>(const std::optional<Json>&)>& value_for) {
  Slot& slot = this->slot(kind);
  const std::lock_guard lock(slot.mutex);
  const std::lock_guard held(lock_file_of(slot));
  catch_up(slot);
  std::optional<Json> member;
  if (slot.by_member()) {
    member = slot.members ? slot.members->value_of(name) : std::nullopt;
  } else if (const Json* found = slot.value ? store::find_member(*slot.value, name) : nullptr) {
    member = *found;
  }
  std::optional<Json> value = value_for(member);
  if (value) {
    store_record(slot, member_record(name, std::move(*value)));
  }
}

void DataStore::store_record(Slot& slot, const Json& record) {
  if (!has_journal(slot.kind)) {
    Json value = slot.value.value_or(empty_of(slot.kind));
    apply_journal_record(value, record);
    slot.known = false;
    write_text(slot, to_json_text(value, layout_of(slot.kind)));
    slot.value = std::move(value);
    slot.known = true;
    return;
  }
  // Made in place, a large document is not copied; a record that does not fit changes nothing.
  slot.apply(record);
  try {
    append_record(slot, record);
  } catch (...) {
    slot.known = false;  // read again from the files, which do not hold the change
    throw;
  }
}

void DataStore::fold_journal(const DocumentKind& kind) {
  if (!has_journal(kind)) {
    return;
  }
  Slot& slot = this->slot(kind);
  const std::lock_guard lock(slot.mutex);
  std::error_code missing;
  if (!std::filesystem::exists(journal_path_of(kind), missing)) {
    return;
  }
  const std::lock_guard held(lock_file_of(slot));
  catch_up(slot);
  if (!std::filesystem::exists(journal_path_of(kind), missing)) {
    return;  // folded by another process meanwhile
  }
  if (!slot.present()) {
    // Neither the document nor a record of its journal could be read.
    std::filesystem::remove(journal_path_of(kind));
    slot.journal_end = 0;
    slot.journal_torn = false;
    return;
  }
  slot.known = false;
  write_text(slot, slot.text());
  slot.known = true;
}

void DataStore::fold_journals() {
  for (const DocumentKind& kind : ALL_DOCUMENTS) {
    try {
      fold_journal(kind);
    } catch (const std::exception& e) {
      context_.log.warning(std::string(kind.file_name) + " نوشته نشد: " + e.what());
    }
  }
}

void DataStore::remove(const DocumentKind& kind) {
  Slot& slot = this->slot(kind);
  const std::lock_guard lock(slot.mutex);
  const std::lock_guard held(lock_file_of(slot));
  std::filesystem::remove(path_of(kind));
  if (has_journal(kind)) {
    std::filesystem::remove(journal_path_of(kind));
  }
  slot.clear();
  slot.known = true;
  slot.stamp.reset();
  slot.journal_end = 0;
  slot.journal_torn = false;
}

}  // namespace reelnest::store
