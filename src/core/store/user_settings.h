#pragma once

#include <functional>

#include "core/base/context.h"
#include "core/store/json_text.h"

// The user settings file "user_settings.json": one JSON object, indented by 2, non-ASCII text
// as itself. Members the program does not know survive every rewrite. Kept by the program's
// data store (context.store).
namespace reelnest::store {

// The stored object; an empty object when the file is missing, unreadable or not an object.
store::Json load_user_settings(const base::Context& context);

// Replaces the file with `data`. Does nothing for a value that is not an object; a failure is
// not passed on (DEBUG line).
void save_user_settings(const base::Context& context, const store::Json& data);

// Lets `change` change the stored object in one read-modify-write, so that a change made
// meanwhile elsewhere (another window, another process) is kept. A failure is not passed on
// (DEBUG line).
void change_user_settings(const base::Context& context,
                          const std::function<void(store::Json&)>& change);

}  // namespace reelnest::store
