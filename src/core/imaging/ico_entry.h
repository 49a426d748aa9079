#pragma once

#include <string>
#include <string_view>

namespace reelnest::imaging {

// The stored bytes of the square image of `size` pixels in an ICO file (PNG for the program's
// own icons). Throws std::runtime_error when the file holds no such image or is cut short.
std::string ico_entry_bytes(std::string_view ico, int size);

}  // namespace reelnest::imaging
