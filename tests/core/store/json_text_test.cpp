/*
 * Pins the exact text that to_json_text writes and the values that parse_json builds. The writing
 * tests compare whole strings for number spelling, separators, escapes and indentation in the
 * three layouts. The parsing tests cover the nesting bound, agreement with Json::parse and the
 * exception types for bad text. The tests share no state, so they can run alone or in any order.
 */
#include "core/store/json_text.h"

#include <gtest/gtest.h>

namespace reelnest::store {
namespace {

TEST(JsonText, FloatsReadLikePythonRepr) {
  struct Case {
    double value;
    const char* text;
  };
  // The rows sit on both sides of the points where the notation changes: 0.0001 and 1e15 stay in
  // plain decimals, while 1e-05 and 1e16 take an exponent of at least two digits. Whole values
  // keep ".0", which marks them as floats in the text.
  const Case cases[] = {
      {8.4, "8.4"},
      {7.85, "7.85"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {2.5, "2.5"},
      {100.0, "100.0"},
      {0.1, "0.1"},
      {0.0001, "0.0001"},
      {1e-05, "1e-05"},
      {1.5e-07, "1.5e-07"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {1.2345678901234568e+17, "1.2345678901234568e+17"},
      {123.456, "123.456"},
      {-3.25, "-3.25"},
      {1e300, "1e+300"},
      {5e-324, "5e-324"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_json_text(Json(c.value), JsonLayout::one_line), c.text) << c.text;
  }
}

TEST(JsonText, OneLineLayoutsUseSpacedSeparators) {
  // 18446744073709551615 is 2^64 - 1, so it would not survive a detour through a signed 64-bit
  // integer or a double.
  const Json value = Json::parse(R"({"a": [1, -2, 18446744073709551615, true, null],
                                     "b": {}, "c": [], "فیلم": "اکشن"})");
  EXPECT_EQ(
      to_json_text(value, JsonLayout::one_line),
      R"({"a": [1, -2, 18446744073709551615, true, null], "b": {}, "c": [], "فیلم": "اکشن"})");
  EXPECT_EQ(to_json_text(value, JsonLayout::ascii_line),
            R"({"a": [1, -2, 18446744073709551615, true, null], "b": {}, "c": [], )"
            R"("\u0641\u06cc\u0644\u0645": "\u0627\u06a9\u0634\u0646"})");
}

TEST(JsonText, EscapesLikePython) {
  const Json value = std::string("q\"b\\n\nt\tc\x01 del\x7f zwnj\u200c clef\U0001D11E");
  EXPECT_EQ(to_json_text(value, JsonLayout::one_line),
            "\"q\\\"b\\\\n\\nt\\tc\\u0001 del\x7f zwnj\u200c clef\U0001D11E\"");
  EXPECT_EQ(to_json_text(value, JsonLayout::ascii_line),
            R"("q\"b\\n\nt\tc\u0001 del\u007f zwnj\u200c clef\ud834\udd1e")");
}

TEST(JsonText, IndentedLayoutKeepsMemberOrder) {
  Json value = Json::object();
  // "z" goes in before "a", so an object that sorted its keys would fail the comparison below.
  // Empty containers stay on one line even when indented.
  value["z"] = 1;
  value["a"] = Json::array({Json::object(), Json::array()});
  EXPECT_EQ(to_json_text(value, JsonLayout::indented),
            "{\n  \"z\": 1,\n  \"a\": [\n    {},\n    []\n  ]\n}");
  EXPECT_EQ(to_json_text(Json::array(), JsonLayout::indented), "[]");
}

TEST(JsonText, RefusesInvalidUtf8) {
  // In order: a byte that never occurs in UTF-8, a two-byte and a three-byte sequence cut short,
  // an encoded surrogate, and an overlong form of "/".
  for (const char* bad : {"\xff", "\xc3", "\xe2\x82", "\xed\xa0\x80", "\xc0\xaf"}) {
    EXPECT_THROW(to_json_text(Json(std::string(bad)), JsonLayout::one_line), std::invalid_argument);
  }
}

// A depth of 3 gives "[[[]]]", so the deepest nesting equals the argument.
std::string nested_arrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonText, NestingIsBoundedWhenParsing) {
  EXPECT_EQ(parse_json(nested_arrays(MAX_JSON_DEPTH)).dump(), nested_arrays(MAX_JSON_DEPTH));
  for (const std::size_t depth : {MAX_JSON_DEPTH + 1, std::size_t{60'000}}) {
    EXPECT_THROW(parse_json(nested_arrays(depth)), Json::parse_error) << depth;
    // An unfinished document is refused for its depth as well, before the parser sees it.
    EXPECT_THROW(parse_json(std::string(depth, '{')), Json::parse_error) << depth;
  }
  // Brackets inside strings, escaped quotes among them, are text.
  const std::string brackets(1000, '[');
  // The real nesting is only four levels: the object, two arrays and the inner object. A scan that
  // took an escaped quote for the end of a string would count brackets that are text.
  const std::string in_strings = R"({"a\"[": ")" + brackets + R"(\"", "b": [[{}]]})";
  EXPECT_EQ(parse_json(in_strings)["a\"["], brackets + "\"");
  // Closing brackets do not raise the bound for later ones.
  EXPECT_NO_THROW(parse_json("[" + nested_arrays(MAX_JSON_DEPTH - 1) + "," +
                             nested_arrays(MAX_JSON_DEPTH - 1) + "]"));
}

// The store's parser must build what the library's own parser builds, member order and repeated
// members included, in small objects and in objects large enough to be looked up by hash.
TEST(JsonText, ParsesAsTheLibraryParserDoes) {
  std::string large = "{";
  for (int i = 0; i < 40; ++i) {
    large +=
        "\"k" + std::to_string(39 - i) + "\": [" + std::to_string(i) + ", {\"b\": 1, \"a\": 2}], ";
  }
  large += "\"k5\": \"last\", \"k0\": null, \"new\": {}}";
  const std::string texts[] = {
      R"({"z": 1, "a": [true, false, null, -3, 18446744073709551615, 2.5, "\u062a"], "z": 2})",
      R"({"a": {"a": {"a": []}}, "b": [[], [{}], [[1]]]})",
      R"("only text")",
      "[]",
      large,
  };
  for (const std::string& text : texts) {
    const Json parsed = parse_json(text);
    EXPECT_EQ(parsed, Json::parse(text)) << text;
    // The written texts spell out the member order, so a difference in order shows up here.
    EXPECT_EQ(to_json_text(parsed, JsonLayout::one_line),
              to_json_text(Json::parse(text), JsonLayout::one_line))
        << text;
  }
  // The loop writes k39 down to k0 and "new" makes 41. The repeated k5 and k0 replace earlier
  // values without adding members.
  const Json repeated = parse_json(large);
  EXPECT_EQ(repeated.size(), 41u);
  EXPECT_EQ(repeated.begin().key(), "k39");
  EXPECT_EQ(repeated["k5"], "last");
  EXPECT_TRUE(repeated["k0"].is_null());
}

TEST(JsonText, RefusesTextThatIsNotJson) {
  // "1e999" is well-formed but too large for a double, so it raises out_of_range and not
  // parse_error. The loop therefore expects their common base class.
  for (const char* bad : {"", "{", "{\"a\": }", "[1, 2] 3", "{\"a\" 1}", "1e999"}) {
    EXPECT_THROW(parse_json(bad), Json::exception) << bad;
  }
  EXPECT_THROW(parse_json("[1,"), Json::parse_error);
  EXPECT_THROW(parse_json("1e999"), Json::out_of_range);
}

}  // namespace
}  // namespace reelnest::store
