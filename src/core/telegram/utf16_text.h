#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/base/name_fitting.h"

// Telegram measures captions and messages in UTF-16 code units (base::utf16_length: a letter of
// the Basic Multilingual Plane, Persian included, counts 1, an emoji beyond it counts 2).
namespace reelnest::telegram {

// The number with Persian digits (870 gives "۸۷۰").
std::string persian_number(long long number);

}  // namespace reelnest::telegram
