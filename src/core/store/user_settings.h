#pragma once

#include "core/base/context.h"
#include "core/store/json_text.h"

// The user settings file "user_settings.json": one JSON object, indented by 2, non-ASCII text
// as itself. Members the program does not know survive every rewrite.
namespace reelnest::store {

// The stored object; an empty object when the file is missing, unreadable or not an object.
store::Json load_user_settings(const base::Context& context);

// Replaces the file with `data`, creating the application data directory when missing. Does
// nothing for a value that is not an object; a failure is not passed on.
void save_user_settings(const base::Context& context, const store::Json& data);

}  // namespace reelnest::store
