/*
 * Turns a Json tree into text by one recursive walk that appends to a single string. value() picks
 * the writer for a node's type, container() calls value() again for each child one level deeper,
 * and strings and floats have writers of their own. The layout affects only separators, line
 * breaks and which characters are escaped. An exception from any depth leaves through
 * to_json_text(), so a caller gets the whole text or none of it.
 */
#include "core/store/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/base/utf8_text.h"

namespace reelnest::store {
namespace {

class JsonWriter {
 public:
  explicit JsonWriter(JsonLayout layout) : layout_(layout) {}

  // Moves the text out, so it comes last and once for each writer.
  std::string take() { return std::move(out_); }

  // `depth` counts the containers around `v`; it matters only to the indentation.
  void value(const Json& v, int depth) {
    switch (v.type()) {
      case Json::value_t::object:
        container(v, depth, '{', '}', true);
        break;
      case Json::value_t::array:
        container(v, depth, '[', ']', false);
        break;
      case Json::value_t::string:
        string(v.get_ref<const std::string&>());
        break;
      case Json::value_t::boolean:
        out_ += v.get<bool>() ? "true" : "false";
        break;
      case Json::value_t::number_integer:
        out_ += std::to_string(v.get<std::int64_t>());
        break;
      case Json::value_t::number_unsigned:
        out_ += std::to_string(v.get<std::uint64_t>());
        break;
      case Json::value_t::number_float:
        floating(v.get<double>());
        break;
      case Json::value_t::null:
      case Json::value_t::discarded:
        out_ += "null";
        break;
      case Json::value_t::binary:
        throw std::invalid_argument("binary values have no JSON text");
    }
  }

 private:
  void container(const Json& v, int depth, char open, char close, bool is_object) {
    out_ += open;
    // An empty container closes on the same line in every layout, as in [] or {}.
    if (v.empty()) {
      out_ += close;
      return;
    }
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!first) {
        // The indented comma has no space after it because a line break follows at once.
        out_ += layout_ == JsonLayout::indented ? "," : ", ";
      }
      first = false;
      new_line(depth + 1);
      if (is_object) {
        string(it.key());
        out_ += ": ";
      }
      value(*it, depth + 1);
    }
    new_line(depth);
    out_ += close;
  }

  void new_line(int depth) {
    if (layout_ == JsonLayout::indented) {
      out_ += '\n';
      // Two spaces a level: a member at depth 2 starts after four.
      out_.append(static_cast<std::size_t>(depth) * 2, ' ');
    }
  }

  void string(const std::string& text) {
    out_ += '"';
    for (std::size_t i = 0; i < text.size();) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte < 0x80) {
        ascii_character(static_cast<char>(byte));
        ++i;
        continue;
      }
      // The length is checked in every layout, so bytes that are merely copied must be valid UTF-8
      // too.
      const std::size_t length = utf8_sequence_length(text, i);
      if (layout_ == JsonLayout::ascii_line) {
        escape_code_point(decode_utf8(text, i, length));
      } else {
        out_.append(text, i, length);
      }
      i += length;
    }
    out_ += '"';
  }

  // Takes only bytes below 0x80, so `c` is not negative even where char is signed, and the test
  // against 0x20 catches control characters alone.
  void ascii_character(char c) {
    switch (c) {
      case '"':
        out_ += "\\\"";
        return;
      case '\\':
        out_ += "\\\\";
        return;
      case '\n':
        out_ += "\\n";
        return;
      case '\r':
        out_ += "\\r";
        return;
      case '\t':
        out_ += "\\t";
        return;
      case '\b':
        out_ += "\\b";
        return;
      case '\f':
        out_ += "\\f";
        return;
      default:
        break;
    }
    // ensure_ascii escapes DEL as well; the other layouts only control characters.
    if (c < 0x20 || (c == 0x7f && layout_ == JsonLayout::ascii_line)) {
      escape_unit(static_cast<unsigned>(c));
    } else {
      out_ += c;
    }
  }

  // A unit holds 16 bits, so higher code points become a surrogate pair. U+1F600 leaves 0xF600
  // after the subtraction; its upper bits give 0xD83D and its low ten bits 0xDE00.
  void escape_code_point(char32_t cp) {
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      escape_unit(0xD800 + (v >> 10));
      escape_unit(0xDC00 + (v & 0x3FF));
    } else {
      escape_unit(cp);
    }
  }

  // "\\u" and four lowercase hex digits, as printf's %04x writes a unit below 0x10000.
  void escape_unit(unsigned unit) {
    static constexpr char HEX[] = "0123456789abcdef";
    const char escape[] = {'\\',
                           'u',
                           HEX[(unit >> 12) & 0xFu],
                           HEX[(unit >> 8) & 0xFu],
                           HEX[(unit >> 4) & 0xFu],
                           HEX[unit & 0xFu]};
    // The array has no terminating zero, so its size is exactly the six characters to append.
    out_.append(escape, sizeof escape);
  }

  static std::size_t utf8_sequence_length(const std::string& text, std::size_t i) {
    const std::size_t length = base::utf8_sequence_length(text, i);
    // A zero length must not reach string(), whose loop would then stay on the same byte.
    if (length == 0) {
      throw std::invalid_argument("text is not valid UTF-8");
    }
    return length;
  }

  static char32_t decode_utf8(const std::string& text, std::size_t i, std::size_t length) {
    // Indexed by sequence length, 2 to 4: the mask keeps the payload bits of the lead byte. For C3
    // A9, 0x03 shifted by six and joined with 0x29 gives 0xE9.
    static constexpr unsigned char LEAD_MASK[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t cp = static_cast<unsigned char>(text[i]) & LEAD_MASK[length];
    for (std::size_t k = 1; k < length; ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    return cp;
  }

  // Python's repr of a float: the shortest digits that read back to the same value, in fixed
  // notation while the decimal exponent lies in (-4, 16], otherwise as d.ddde±XX.
  void floating(double number) {
    // JSON has no number for NaN or infinity.
    if (!std::isfinite(number)) {
      out_ += "null";
      return;
    }
    char buffer[64];
    // Without a precision, to_chars gives the shortest digits that read back exactly; the longest
    // such text is far below 64 characters.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    int exponent = 0;
    // from_chars accepts a minus but not a plus, so a plus is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exponent);
    if (mantissa.front() == '-') {
      out_ += '-';
      mantissa.remove_prefix(1);
    }
    std::string digits(1, mantissa.front());
    // Drops the point: "8.4" becomes "84", while a lone "5" has no fraction to add.
    if (mantissa.size() > 2) {
      digits.append(mantissa.substr(2));
    }
    // How many digits stand before the decimal point. 8.4 has digits "84" and point 1; 0.00015 has
    // "15" and point -3, so three zeros follow "0."; 1e16 has point 17 and takes the exponent
    // form.
    const int point = exponent + 1;
    const int count = static_cast<int>(digits.size());
    if (point > -4 && point <= 16) {
      if (point <= 0) {
        out_ += "0.";
        out_.append(static_cast<std::size_t>(-point), '0');
        out_ += digits;
      } else if (point >= count) {
        out_ += digits;
        out_.append(static_cast<std::size_t>(point - count), '0');
        // The ".0" keeps a whole number a float when it is read back: 148 is written as 148.0.
        out_ += ".0";
      } else {
        out_.append(digits, 0, static_cast<std::size_t>(point));
        out_ += '.';
        out_.append(digits, static_cast<std::size_t>(point));
      }
      return;
    }
    out_ += digits.front();
    if (count > 1) {
      out_ += '.';
      out_.append(digits, 1);
    }
    char exponent_text[16];
    // At least two exponent digits, as in 1e-05; a third appears when needed, as in 1e+100.
    std::snprintf(exponent_text, sizeof exponent_text, "e%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    out_ += exponent_text;
  }

  JsonLayout layout_;
  std::string out_;
};

}  // namespace

std::string to_json_text(const Json& value, JsonLayout layout) {
  JsonWriter writer(layout);
  writer.value(value, 0);
  return writer.take();
}

}  // namespace reelnest::store
