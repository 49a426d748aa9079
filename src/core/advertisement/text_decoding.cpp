/*
 * Picks the charset of a fetched body and converts the body to UTF-8. body_charset asks
 * declared_charset first and falls back on a fixed charset or on detect_charset; its answer is the
 * name decode_to_utf8 hands to iconv. Conversion does not stop at bad input: it replaces the byte
 * and goes on.
 */
#include "core/advertisement/text_decoding.h"

#include <iconv.h>
#include <uchardet.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "core/base/utf8_text.h"
#include "core/net/ascii_text.h"

namespace reelnest::advertisement {
namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

struct DetectorDeleter {
  void operator()(uchardet* detector) const { uchardet_delete(detector); }
};

// Holds only a converter that iconv_open really opened; decode_to_utf8 rules out the -1 answer
// before making one.
struct ConverterCloser {
  iconv_t converter;
  ~ConverterCloser() { iconv_close(converter); }
};

std::string lower_ascii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lower;
}

std::string_view media_type_of(std::string_view content_type) {
  return net::trim_ascii_space(content_type.substr(0, content_type.find(';')));
}

}  // namespace

std::optional<std::string> declared_charset(std::string_view content_type) {
  std::size_t start = content_type.find(';');
  // One parameter a round, from the ';' at start to the next one. For the last parameter end is
  // npos, which takes the rest of the text and ends the loop.
  while (start != std::string_view::npos) {
    const std::size_t end = content_type.find(';', start + 1);
    const std::string_view parameter = net::trim_ascii_space(
        content_type.substr(start + 1, end == std::string_view::npos ? end : end - start - 1));
    const std::size_t equals = parameter.find('=');
    if (equals != std::string_view::npos &&
        net::equals_ignoring_case(net::trim_ascii_space(parameter.substr(0, equals)), "charset")) {
      std::string_view value = net::trim_ascii_space(parameter.substr(equals + 1));
      // The size test keeps a lone quote from counting as both the opening and the closing one.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      // An empty charset is passed over, so a later parameter can still declare one.
      if (!value.empty()) {
        return std::string(value);
      }
    }
    start = end;
  }
  return std::nullopt;
}

std::string body_charset(const std::optional<std::string>& content_type, std::string_view body) {
  // An empty Content-Type value declares as little as none.
  if (content_type && !net::trim_ascii_space(*content_type).empty()) {
    if (std::optional<std::string> charset = declared_charset(*content_type)) {
      return *charset;
    }
    if (net::starts_with_ignoring_case(media_type_of(*content_type), "text/")) {
      return "ISO-8859-1";
    }
  }
  return detect_charset(body).value_or("UTF-8");
}

std::optional<std::string> detect_charset(std::string_view bytes) {
  const std::unique_ptr<uchardet, DetectorDeleter> detector(uchardet_new());
  if (!detector || uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0) {
    return std::nullopt;
  }
  // The detector must be told that the data has ended before its result is read.
  uchardet_data_end(detector.get());
  const char* charset = uchardet_get_charset(detector.get());
  if (charset == nullptr || *charset == '\0') {
    return std::nullopt;
  }
  // Copied, because the detector owns the name and is deleted on return.
  return std::string(charset);
}

std::string decode_to_utf8(std::string_view bytes, const std::string& charset) {
  const std::string name = lower_ascii(charset);
  // Undecodable UTF-8 goes through the same replacement as any other charset.
  iconv_t converter = iconv_open("UTF-8", name.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    converter = iconv_open("UTF-8", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
      return std::string(bytes);
    }
  }
  const ConverterCloser closer{converter};
  std::string text;
  std::vector<char> buffer(4096);
  // iconv takes a pointer to non-const input, so it gets a copy of the bytes.
  std::vector<char> input(bytes.begin(), bytes.end());
  char* in = input.data();
  std::size_t in_left = input.size();
  while (true) {
    char* out = buffer.data();
    std::size_t out_left = buffer.size();
    const std::size_t result = in_left == 0 ? iconv(converter, nullptr, nullptr, &out, &out_left)
                                            : iconv(converter, &in, &in_left, &out, &out_left);
    // Saved at once: the append below may allocate and change errno.
    const int error = errno;
    // Done before the error is looked at, since a failed call may already have converted the bytes
    // ahead of the bad one.
    text.append(buffer.data(), buffer.size() - out_left);
    if (result != static_cast<std::size_t>(-1)) {
      if (in_left == 0) {
        break;
      }
      continue;
    }
    // The buffer was full and has been emptied above; iconv has moved `in` along, so the next
    // round continues there.
    if (error == E2BIG) {
      continue;
    }
    // EILSEQ (a byte the charset has no character for) or EINVAL (a sequence cut off at the
    // end): one replacement character, then go on after the byte.
    text.append(REPLACEMENT);
    // One byte at a time: 41 FF 42 read as UTF-8 gives "A", U+FFFD, "B", while a final E2 82 gives
    // two U+FFFD, one for each byte.
    ++in;
    --in_left;
    // Puts the converter back in its initial state, so nothing of the broken sequence affects the
    // bytes after it.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (in_left == 0) {
      break;
    }
  }
  // Some converters pass on code points past U+10FFFF (UCS-4) as sequences no UTF-8 reader
  // accepts.
  return base::replace_invalid_utf8(text);
}

}  // namespace reelnest::advertisement
