/*
 * Hands the bytes to the store's atomic writer in the mode that skips the flush.
 */
#include "core/imaging/image_file.h"

#include "core/store/atomic_file.h"

namespace reelnest::imaging {

void write_image_file(const std::filesystem::path& target, std::string_view bytes) {
  store::write_file_atomically(target, bytes, store::Durability::unflushed);
}

}  // namespace reelnest::imaging
