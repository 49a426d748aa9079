/*
 * Checks the in-memory store of lookup results, keyed by title code and proxy setting. What is
 * stored comes back as the same shared record, and a stored null means that the title is known not
 * to exist. The tests also fix its limits: a hundred entries, the least recently used leaving
 * first, and no incomplete records.
 */
#include "core/metadata/lookup_memo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace reelnest::metadata {
namespace {

LookupResult record(const std::string& title) {
  return std::make_shared<const TitleInfo>(TitleInfo{{"title_en", title}});
}

TEST(LookupMemo, HandsOutTheStoredRecordItselfAndKeepsNotFound) {
  LookupMemo memo;
  const LookupResult matrix = record("The Matrix");
  memo.store({"tt0133093", std::nullopt}, matrix);
  memo.store({"tt9999999", std::nullopt}, nullptr);

  EXPECT_EQ(memo.find({"tt0133093", std::nullopt}).value().get(), matrix.get());
  // The optional says whether the memo has an answer; the pointer inside is null when that answer
  // is "not found".
  const auto not_found = memo.find({"tt9999999", std::nullopt});
  ASSERT_TRUE(not_found.has_value());
  EXPECT_EQ(*not_found, nullptr);
  EXPECT_FALSE(memo.find({"tt0000001", std::nullopt}).has_value());
}

TEST(LookupMemo, TheProxySettingIsPartOfTheKey) {
  LookupMemo memo;
  memo.store({"tt0133093", std::nullopt}, record("direct"));

  EXPECT_FALSE(memo.find({"tt0133093", net::Proxies{"http://127.0.0.1:9", ""}}).has_value());
}

TEST(LookupMemo, AfterAHundredOtherCodesTheFirstIsGoneUnlessItWasAskedAgain) {
  LookupMemo memo;
  memo.store({"tt0000000", std::nullopt}, record("first"));
  memo.store({"tt0000001", std::nullopt}, record("second"));
  // At i = 99 the memo holds 100 entries. The store at i = 100 pushes one out: the first, since
  // the find at i = 50 renewed the second.
  for (int i = 2; i <= 100; ++i) {
    if (i == 50) {
      ASSERT_TRUE(memo.find({"tt0000001", std::nullopt}).has_value());
    }
    memo.store({"tt" + std::to_string(1000 + i), std::nullopt}, record("other"));
  }

  EXPECT_EQ(memo.size(), 100u);
  EXPECT_FALSE(memo.find({"tt0000000", std::nullopt}).has_value());
  EXPECT_TRUE(memo.find({"tt0000001", std::nullopt}).has_value())
      << "asking again made it the most recently used";
}

TEST(LookupMemo, ARecordWithAFailedPartIsNotKept) {
  LookupMemo memo;
  const LookupResult untranslated(std::make_shared<const TitleInfo>(TitleInfo{{"title_en", "x"}}),
                                  FailedParts{.translation = true});
  memo.store({"tt0000001", std::nullopt}, untranslated);

  EXPECT_FALSE(memo.holds({"tt0000001", std::nullopt}));
  EXPECT_EQ(memo.size(), 0u);
}

}  // namespace
}  // namespace reelnest::metadata
