// What the update server and the settings give the updater: the version text and the addresses.
#include <fuzzer/FuzzedDataProvider.h>

#include "core/net/url_host.h"
#include "core/update/update_addresses.h"
#include "core/update/version_text.h"
#include "fuzz_support.h"

using namespace reelnest;

namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string first = input.ConsumeRandomLengthString();
  // Takes what the first string left over, so the two calls must stay in this order.
  const std::string second = input.ConsumeRemainingBytesAsString();

  const std::string version = update::trim_version_text(first);
  if (update::is_version_text(version)) {
    // The comparison must be strict, or a program would be offered the version it already has.
    fuzz::require(!update::is_newer_version(version, version), "no version is newer than itself");
    update::is_newer_version(version, update::trim_version_text(second));
  }
  update::archive_url(second, version);
  net::site_domain(second);
  if (update::is_verified_channel(second)) {
    for (const char c : second) {
      // Where char is signed, bytes from 0x80 up are negative and would fail the test against
      // 0x20, so the comparison is made unsigned.
      const auto byte = static_cast<unsigned char>(c);
      fuzz::require(byte >= 0x20 && byte != 0x7f, "a verified address has no control character");
    }
    fuzz::require(starts_with_ignoring_case(second, "https://") ||
                      starts_with_ignoring_case(second, "http://"),
                  "a verified address is HTTPS or HTTP");
  }
  return 0;
}
