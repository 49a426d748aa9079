#include "core/store/member_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace reelnest::store {
namespace {

// Scanned from the object's own text and changed member by member, the kept text must stay
// what writing the whole object writes, and each member read back must be the object's.
TEST(MemberTexts, ScannedTextStaysTheObjectsOwnTextThroughChanges) {
  Json object = Json::parse(R"json({"tt9": ["/old/bare"], "tt\"q\\": [{"path": "/films/A"}],
      "d\u007fl/": 1,
      "n": {"deep": [1, -2.5e3, true, false, null, "\u0001\u007f/"]}})json");
  const std::optional<MemberTexts> scanned =
      MemberTexts::scan(to_json_text(object, JsonLayout::ascii_line));
  ASSERT_TRUE(scanned);
  MemberTexts texts = *scanned;
  EXPECT_EQ(texts.document(), to_json_text(object, JsonLayout::ascii_line));
  for (auto it = object.begin(); it != object.end(); ++it) {
    EXPECT_EQ(texts.value_of(it.key()), *it) << it.key();
  }
  EXPECT_FALSE(texts.value_of("tt0"));

  const std::pair<const char*, Json> changes[] = {
      {"tt\"q\\",
       Json::parse(R"json([{"path": "/فیلم‌ها/تلقین ⭐8.4", "mode": "dub"}])json")},
      {"tt9", Json::array()},
      {"tt3", Json::parse(R"json([{"path": "/films/B", "mode": null}])json")},
  };
  for (const auto& [name, value] : changes) {
    object[name] = value;
    texts.set(name, value);
    EXPECT_EQ(texts.document(), to_json_text(object, JsonLayout::ascii_line)) << name;
  }
  EXPECT_EQ(texts.object(), object);
  EXPECT_EQ(texts.size(), 5u);

  MemberTexts assigned;
  assigned.assign(object);
  EXPECT_EQ(assigned.document(), texts.document());
  EXPECT_THROW(assigned.assign(Json::array()), std::invalid_argument);
}

// Whatever the scan takes, it must read as the full parser reads it: white space anywhere,
// names given twice (first place, last value), escapes in names.
TEST(MemberTexts, ScanReadsWhatTheParserReads) {
  const char* const texts[] = {
      "{}",
      " \t\r\n{ } \n",
      R"json({ "a" : [ 1 , { "b" : "c" } ] , "b":0,"c":-0.5 ,"d":18446744073709551616})json",
      R"json({"a": 1, "b": 2, "a": [3]})json",
      R"json({"t\u0074\n": "\u00e9\"", "x\/y": "a\\b"})json",
  };
  for (const char* text : texts) {
    const std::optional<MemberTexts> scanned = MemberTexts::scan(text);
    ASSERT_TRUE(scanned) << text;
    EXPECT_EQ(scanned->object(), parse_json(text)) << text;
  }
  // A name is written again in the layout when its text there differs (DEL is escaped).
  const std::string del_name = "{\"a\x7f\": 1}";
  EXPECT_EQ(MemberTexts::scan(del_name)->document(),
            to_json_text(parse_json(del_name), JsonLayout::ascii_line));
}

// Text that is not one JSON object is refused; text the scan leaves to the full parser (bytes
// outside ASCII, escaped surrogates, exponents, which may overflow, deep nesting) is refused
// too, to be parsed whole.
TEST(MemberTexts, ScanRefusesWhatItCannotVouchFor) {
  const std::string deep =
      "{\"a\": " + std::string(MAX_JSON_DEPTH, '[') + std::string(MAX_JSON_DEPTH, ']') + "}";
  const std::string texts[] = {
      "",
      "[]",
      "\"tt1\"",
      "{",
      R"json({"a": 1,})json",
      R"json({"a": [1,]})json",
      R"json({"a" 1})json",
      R"json({a: 1})json",
      R"json({"a": 01})json",
      R"json({"a": 1.})json",
      R"json({"a": -})json",
      R"json({"a": 1e})json",
      R"json({"a": tru})json",
      R"json({"a": "\x"})json",
      R"json({"a": "\u12g4"})json",
      "{\"a\": \"tab\tinside\"}",
      R"json({"a": 1} x)json",
      R"json({"a": 1}{})json",
      R"json({"a": "unclosed})json",
      "{\"a\": \"\xd8\xb3\"}",
      R"json({"a": "\ud83c\udfac"})json",
      R"json({"a": 1e400})json",
      R"json({"a": 1E2})json",
      "{\"a\": " + std::string(400, '9') + "}",
      deep,
  };
  for (const std::string& text : texts) {
    EXPECT_FALSE(MemberTexts::scan(text)) << text;
  }
}

}  // namespace
}  // namespace reelnest::store
