#pragma once

#include <string_view>

#include "core/base/context.h"
#include "core/base/user_interface.h"

namespace reelnest::download {

// Hands `url` to Internet Download Manager, to be saved into `dest_folder` (UTF-8) under the
// name the link alone gives, and returns as soon as IDM has started: IDM runs on its own and its
// outcome is not seen. IDM is started directly, without a command shell, so no character of the
// link, folder or name can change what runs. Answers whether IDM was started; every failure has
// been shown and logged by then.
bool download_with_idm(const base::Context& ctx, base::UserInterface& ui, std::string_view url,
                       std::string_view dest_folder);

}  // namespace reelnest::download
