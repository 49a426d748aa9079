/*
 * Keeps a JSON object as a list of finished member texts and a map from each name to its position
 * in that list. Members come in through set(), which writes a value out, or through scan(), which
 * steps over a value with Checker and copies its characters unparsed; both end in put(), which
 * decides order and repeats. Reading goes the other way: value_of() parses one stored value, while
 * document() joins the texts and object() parses the result. Checker only moves a cursor forward,
 * so after a refusal the scan is given up, not resumed.
 */
#include "core/store/member_texts.h"

#include <stdexcept>

namespace reelnest::store {
namespace {

std::string name_text(std::string_view name) {
  return to_json_text(Json(std::string(name)), JsonLayout::ascii_line);
}

constexpr std::size_t MAX_NUMBER_LENGTH = 64;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_hex(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Checks JSON text as the grammar has it, without building anything. It refuses more than the
// grammar does (see MemberTexts::scan), never less.
class Checker {
 public:
  explicit Checker(std::string_view text) : text_(text) {}

  std::size_t at() const { return at_; }
  bool at_end() const { return at_ == text_.size(); }
  // Answers '\0' at the end of the text. No rule of the grammar accepts that character, so callers
  // can test next() without checking the end first.
  char next() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  // Moves the cursor only on a match, so a failed take() can be followed by a try for something
  // else.
  bool take(char c) {
    if (next() != c) {
      return false;
    }
    ++at_;
    return true;
  }
  void skip_white_space() {
    while (next() == ' ' || next() == '\n' || next() == '\r' || next() == '\t') {
      ++at_;
    }
  }

  // A string from its opening quote; `escaped` tells whether it holds an escape.
  bool string(bool& escaped) {
    escaped = false;
    if (!take('"')) {
      return false;
    }
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') {
        return true;
      }
      if (c < 0x20 || c >= 0x80) {
        return false;  // a control character, or text the full parser checks as UTF-8
      }
      if (c == '\\') {
        escaped = true;
        if (!escape()) {
          return false;
        }
      }
    }
    // The text ended before the closing quote.
    return false;
  }

  // `depth` is the number of containers already open around the value. `escaped` is needed only
  // for names and is dropped here.
  bool value(std::size_t depth) {
    bool escaped = false;
    switch (next()) {
      case '{':
        return container(depth, '}', true);
      case '[':
        return container(depth, ']', false);
      case '"':
        return string(escaped);
      case 't':
        return word("true");
      case 'f':
        return word("false");
      case 'n':
        return word("null");
      default:
        return number();
    }
  }

 private:
  bool escape() {
    const char c = next();
    // At the end of the text this moves one past it, but '\0' is no escape letter, so the answer
    // is false and string() stops there.
    ++at_;
    if (c == '"' || c == '\\' || c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' ||
        c == 't') {
      return true;
    }
    if (c != 'u' || at_ + 4 > text_.size()) {
      return false;
    }
    for (std::size_t k = 0; k < 4; ++k) {
      if (!is_hex(text_[at_ + k])) {
        return false;
      }
    }
    // Surrogates must pair up; the full parser checks that.
    const char first = text_[at_];
    const bool surrogate = (first == 'd' || first == 'D') &&
                           std::string_view("89abAB").find(text_[at_ + 1]) != std::string::npos;
    at_ += 4;
    return !surrogate;
  }

  // Compares only the word's own length: in "truex" it accepts "true", and the caller then refuses
  // the 'x' where it wants a comma or a closing bracket.
  bool word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) {
      return false;
    }
    at_ += word.size();
    return true;
  }

  bool digits() {
    const std::size_t from = at_;
    while (is_digit(next())) {
      ++at_;
    }
    return at_ > from;
  }

  // Numbers with an exponent, or very long, are left to the full parser, which refuses those
  // that overflow a double.
  bool number() {
    const std::size_t from = at_;
    take('-');
    // A leading zero stands alone: in "012" only the 0 is taken, and the caller refuses the digits
    // left over.
    if (!take('0') && (!is_digit(next()) || !digits())) {
      return false;
    }
    if (take('.') && !digits()) {
      return false;
    }
    // The length counts the sign and the point as well; 64 characters pass, 65 do not.
    return next() != 'e' && next() != 'E' && at_ - from <= MAX_NUMBER_LENGTH;
  }

  bool container(std::size_t depth, char close, bool members) {
    // Counts this container too, so the limit falls where parse_json() has it: with 127 containers
    // around it one more is accepted, with 128 it is refused.
    if (depth + 1 > MAX_JSON_DEPTH) {
      return false;
    }
    // value() has only looked at the opening bracket; this steps over it.
    ++at_;
    skip_white_space();
    if (take(close)) {
      return true;
    }
    while (true) {
      skip_white_space();
      bool escaped = false;
      if (members) {
        if (!string(escaped)) {
          return false;
        }
        skip_white_space();
        if (!take(':')) {
          return false;
        }
        skip_white_space();
      }
      if (!value(depth + 1)) {
        return false;
      }
      skip_white_space();
      if (take(close)) {
        return true;
      }
      // After a comma the loop demands another element, so a trailing comma as in [1,] is refused.
      if (!take(',')) {
        return false;
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

void MemberTexts::assign(const Json& object) {
  // Checked before anything is cleared, so a refused value leaves the present members alone.
  if (!object.is_object()) {
    throw std::invalid_argument("member texts are kept for an object only");
  }
  members_.clear();
  places_.clear();
  members_.reserve(object.size());
  for (auto it = object.begin(); it != object.end(); ++it) {
    set(it.key(), *it);
  }
}

std::optional<MemberTexts> MemberTexts::scan(std::string_view text) {
  Checker checker(text);
  MemberTexts texts;
  checker.skip_white_space();
  if (!checker.take('{')) {
    return std::nullopt;
  }
  checker.skip_white_space();
  bool first = true;
  // The closing brace is looked for before the comma, which lets {} through; after a comma a name
  // must follow, so {"a":1,} is refused.
  while (!checker.take('}')) {
    if (!first && !checker.take(',')) {
      return std::nullopt;
    }
    first = false;
    checker.skip_white_space();
    const std::size_t name_from = checker.at();
    bool escaped = false;
    if (!checker.string(escaped)) {
      return std::nullopt;
    }
    const std::string_view quoted = text.substr(name_from, checker.at() - name_from);
    std::string name = escaped ? parse_json(quoted).get<std::string>()
                               : std::string(quoted.substr(1, quoted.size() - 2));
    checker.skip_white_space();
    if (!checker.take(':')) {
      return std::nullopt;
    }
    checker.skip_white_space();
    const std::size_t value_from = checker.at();
    // The object being scanned is itself the first level.
    if (!checker.value(1)) {
      return std::nullopt;
    }
    // A name without escapes or DEL is already written as the ascii layout writes it.
    const bool as_written = !escaped && quoted.find('\x7f') == std::string_view::npos;
    // A name spelled in another way is written anew: "a\/b" is stored as "a/b".
    std::string member = as_written ? std::string(quoted) : name_text(name);
    member += ": ";
    // The offset counts the quotes and the separator: for "id" it is 6.
    const std::size_t from = member.size();
    // The value keeps its spacing and spelling, and document() repeats them unchanged.
    member += text.substr(value_from, checker.at() - value_from);
    texts.put(std::move(name), std::move(member), from);
    checker.skip_white_space();
  }
  checker.skip_white_space();
  // Only white space may follow the closing brace.
  if (!checker.at_end()) {
    return std::nullopt;
  }
  return texts;
}

std::optional<Json> MemberTexts::value_of(std::string_view name) const {
  const auto found = places_.find(std::string(name));
  if (found == places_.end()) {
    return std::nullopt;
  }
  const Member& member = members_[found->second];
  // Parsed anew at each call, so the caller's value is its own and changing it does not change the
  // member.
  return parse_json(std::string_view(member.text).substr(member.value_from));
}

// Both texts are complete before put() runs, so a value that cannot be written leaves the object
// as it was.
void MemberTexts::set(std::string_view name, const Json& value) {
  std::string text = name_text(name) + ": ";
  const std::size_t from = text.size();
  text += to_json_text(value, JsonLayout::ascii_line);
  put(std::string(name), std::move(text), from);
}

void MemberTexts::put(std::string name, std::string text, std::size_t value_from) {
  // The size is the position a new member will get, so it is read before the push. A known name
  // keeps its position: with a, b, then a again, a stays at 0 with its new text and b at 1.
  // Positions stay right because single members are never erased.
  const auto [place, added] = places_.try_emplace(std::move(name), members_.size());
  if (added) {
    members_.push_back({std::move(text), value_from});
  } else {
    members_[place->second] = {std::move(text), value_from};
  }
}

std::string MemberTexts::document() const {
  // Room for the braces and a separator after each member. The last has none, so a non-empty
  // document is two characters shorter than reserved.
  std::size_t length = 2;
  for (const Member& member : members_) {
    length += member.text.size() + 2;
  }
  std::string document;
  document.reserve(length);
  document += '{';
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (i > 0) {
      document += ", ";
    }
    document += members_[i].text;
  }
  document += '}';
  return document;
}

Json MemberTexts::object() const {
  return parse_json(document());
}

}  // namespace reelnest::store
