/*
 * Applies journal records to small documents and compares the result with the expected JSON. A
 * record either sets one member of an object or puts an entry at the front of a list with a
 * limited length. One test shows that applying a record twice equals applying it once, the other
 * that a record which does not fit throws and leaves the document as it was.
 */
#include "core/store/journal_record.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace reelnest::store {
namespace {

Json parsed(const char* text) {
  return Json::parse(text);
}

TEST(JournalRecord, MakesItsChangeAndMadeAgainChangesNothing) {
  struct Case {
    const char* document;
    Json record;
    const char* expected;
  };
  const Case cases[] = {
      // A new member goes last; an existing one keeps its place.
      {R"({"tt1": [], "tt2": []})", member_record("tt3", parsed(R"([{"path": "/c"}])")),
       R"({"tt1": [], "tt2": [], "tt3": [{"path": "/c"}]})"},
      {R"({"tt1": [], "tt2": []})", member_record("tt1", parsed(R"(["/a"])")),
       R"({"tt1": ["/a"], "tt2": []})"},
      // The entry goes first, its code's older entry goes, and the list keeps its first 3.
      {R"([{"k": "b"}, {"k": "a"}, {"k": "c"}])",
       front_record(parsed(R"({"k": "a", "n": 2})"), "k", 3),
       R"([{"k": "a", "n": 2}, {"k": "b"}, {"k": "c"}])"},
      {R"([{"k": "b"}, {"k": "c"}, {"x": 1}])", front_record(parsed(R"({"k": "a"})"), "k", 3),
       R"([{"k": "a"}, {"k": "b"}, {"k": "c"}])"},
      {"[]", front_record(parsed(R"({"k": "a"})"), "k", 100), R"([{"k": "a"}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record.dump());
    Json document = parsed(c.document);
    apply_journal_record(document, c.record);
    EXPECT_EQ(document, parsed(c.expected));
    // Compared as text too, so that a member that moved shows even where the values are equal.
    EXPECT_EQ(document.dump(), parsed(c.expected).dump()) << "member order";
    // The second time, the front record finds its own entry at the top, takes it out and puts it
    // back, so the length and the order stay.
    apply_journal_record(document, c.record);
    EXPECT_EQ(document, parsed(c.expected));
  }
}

TEST(JournalRecord, ARecordThatDoesNotFitChangesNothing) {
  struct Case {
    const char* document;
    const char* record;
  };
  // Each case breaks one condition: the document's kind, the name's type, a missing "to", a
  // negative limit, a missing "key", an unknown record, or a record that is no object.
  const Case cases[] = {
      {"[]", R"({"set": "tt1", "to": []})"},
      {"{}", R"({"set": 7, "to": []})"},
      {"{}", R"({"set": "tt1"})"},
      {"{}", R"({"front": {"k": "a"}, "key": "k", "limit": 3})"},
      {"[]", R"({"front": {"k": "a"}, "key": "k", "limit": -1})"},
      {"[]", R"({"front": {"k": "a"}, "limit": 3})"},
      {"{}", R"({"other": 1})"},
      {"{}", "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    Json document = parsed(c.document);
    EXPECT_THROW(apply_journal_record(document, parsed(c.record)), std::runtime_error);
    // The checks must come before the first change; a throw halfway would leave a document that
    // matches neither state.
    EXPECT_EQ(document, parsed(c.document));
  }
}

}  // namespace
}  // namespace reelnest::store
