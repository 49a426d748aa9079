#pragma once

#include <optional>
#include <string>
#include <string_view>

// Turning a fetched body into UTF-8 text by the charset its answer declares.
namespace reelnest::advertisement {

// The charset a Content-Type value declares ("utf-8" of "text/html; charset=\"UTF-8\""), or
// nothing when it declares none.
std::optional<std::string> declared_charset(std::string_view content_type);

// The charset to read a body in: the declared one; ISO-8859-1 (the HTTP/1.1 default) for a text
// type that declares none; otherwise (no Content-Type at all, or a non-text type) the charset
// detected in the bytes, UTF-8 when detection finds none.
std::string body_charset(const std::optional<std::string>& content_type, std::string_view body);

// The charset uchardet detects in `bytes`, or nothing.
std::optional<std::string> detect_charset(std::string_view bytes);

// `bytes` read in `charset`, as UTF-8. Undecodable bytes become U+FFFD; an unknown charset
// reads the bytes as UTF-8 the same way.
std::string decode_to_utf8(std::string_view bytes, const std::string& charset);

}  // namespace reelnest::advertisement
