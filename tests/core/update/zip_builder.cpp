/*
 * Builds zip archives for tests with libzip. write_zip opens the archive, add_entry registers the
 * entries one by one, and zip_close does the actual writing; a failure on the way discards the
 * archive and throws.
 */
#include "zip_builder.h"

#include <zip.h>

#include <stdexcept>

#include "core/base/utf8_path.h"

namespace reelnest::test {
namespace {

// The upper 16 bits hold the Unix mode: 0120777 is a symbolic link with all permissions, giving
// 0xA1FF0000.
constexpr zip_uint32_t SYMBOLIC_LINK_ATTRIBUTES = 0120777u << 16;

zip_int64_t add_entry(zip_t* archive, const ZipEntry& entry) {
  if (entry.kind == ZipEntry::Kind::directory) {
    return zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
  }
  // The buffer is neither copied nor freed by libzip, so the entry's content must live until
  // zip_close.
  zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
  if (source == nullptr) {
    return -1;
  }
  const zip_int64_t index =
      zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    // libzip owns the source only once zip_file_add succeeds.
    zip_source_free(source);
    return -1;
  }
  if (entry.kind == ZipEntry::Kind::symbolic_link &&
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       SYMBOLIC_LINK_ATTRIBUTES) != 0) {
    return -1;
  }
  return index;
}

}  // namespace

void write_zip(const std::filesystem::path& archive, const std::vector<ZipEntry>& entries) {
  int code = 0;
  zip_t* zip = zip_open(base::utf8_of(archive).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (zip == nullptr) {
    throw std::runtime_error("cannot create the test archive");
  }
  for (const ZipEntry& entry : entries) {
    if (add_entry(zip, entry) < 0) {
      // Copied first, because zip_discard frees the text zip_strerror points to.
      const std::string error = zip_strerror(zip);
      zip_discard(zip);
      throw std::runtime_error("cannot add " + entry.name + " to the test archive: " + error);
    }
  }
  if (zip_close(zip) != 0) {
    const std::string error = zip_strerror(zip);
    zip_discard(zip);
    throw std::runtime_error("cannot write the test archive: " + error);
  }
}

}  // namespace reelnest::test
