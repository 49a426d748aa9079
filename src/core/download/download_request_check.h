#pragma once

#include <string_view>

#include "core/base/user_interface.h"

namespace reelnest::download {

// Both kinds of download need a link and an existing folder. Shows the error box for the first
// one missing and answers whether the download may go on.
bool check_download_request(base::UserInterface& ui, std::string_view url,
                            std::string_view dest_folder);

}  // namespace reelnest::download
