#include "core/store/member_texts.h"

#include <gtest/gtest.h>

namespace reelnest::store {
namespace {

// Each change is made to the object and to its member texts alike; the kept text must stay
// what writing the whole object writes.
TEST(MemberTexts, DocumentIsTheObjectsOwnTextThroughChanges) {
  Json object = Json::parse(R"json({"tt9": ["/old/bare"], "tt1": [{"path": "/films/A"}]})json");
  MemberTexts texts;
  texts.assign(object);
  EXPECT_EQ(texts.document(), to_json_text(object, JsonLayout::ascii_line));

  struct Change {
    std::size_t place;
    const char* name;
    Json value;
  };
  const Change changes[] = {
      {1, "tt1",
       Json::parse(R"json([{"path": "/فیلم‌ها/تلقین ⭐8.4", "mode": "dub"}])json")},
      {2, "tt\"2\\", Json::parse(R"json([{"path": "/films/\u0001\u007f", "mode": null}])json")},
      {0, "tt9", Json::array()},
      {3, "tt3", Json::parse(R"json({"nested": {"a": [1, 2.5, true, null]}})json")},
  };
  for (const Change& change : changes) {
    object[change.name] = change.value;  // the names above sit at their places
    texts.set(change.place, change.name, change.value);
    EXPECT_EQ(texts.document(), to_json_text(object, JsonLayout::ascii_line)) << change.name;
  }
}

TEST(MemberTexts, EmptyObjectAndMisuse) {
  MemberTexts texts;
  texts.assign(Json::object());
  EXPECT_EQ(texts.document(), "{}");
  EXPECT_THROW(texts.assign(Json::array()), std::invalid_argument);
  EXPECT_THROW(texts.set(1, "tt1", Json()), std::out_of_range);
}

}  // namespace
}  // namespace reelnest::store
