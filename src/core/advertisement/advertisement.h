#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/base/settings.h"

// The advertisement line under the main window: the text content of a page on the maker's site.
namespace reelnest::advertisement {

// The page "/reelnestad-text.html" on the maker's site.
std::string advertisement_page_url(std::string_view site_url);

// True for the reserved example domains (".example", RFC 2606), which a build uses until its
// maker sets a real site: no request to them can succeed, so none is sent.
bool is_placeholder_site(std::string_view site_url);

// The advertisement text: the trimmed text content of the page when it answers 200, else empty
// text. Never throws; a failure is written to the log file at DEBUG. Start-up waits for it no
// longer than the advertisement time-out allows for connecting and for each wait for data.
std::string fetch_advertisement_text(const base::Context& context, const base::Settings& settings);

}  // namespace reelnest::advertisement
