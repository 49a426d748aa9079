#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/base/context.h"
#include "core/base/user_interface.h"

namespace reelnest::download {

// Hands `url` to Internet Download Manager, to be saved into `dest_folder` (UTF-8) under the
// name the link alone gives (one of `names_in_use` gets " (n)", see name_clear_of), and returns as
// soon as IDM has started: IDM runs on its own and its outcome is not seen. IDM is started
// directly, without a command shell, so no character of the link, folder or name can change what
// runs. Answers whether IDM was started; every failure has been shown and logged by then.
bool download_with_idm(const base::Context& ctx, base::UserInterface& ui, std::string_view url,
                       std::string_view dest_folder,
                       const std::vector<std::string>& names_in_use = {});

}  // namespace reelnest::download
