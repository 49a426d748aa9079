/*
 * Checks how encrypted documents are saved and loaded and what becomes of them when the key file
 * or a token is damaged. The cases save through the free functions, then damage files on disk
 * behind the program's back and look at the loaded value, the files left in the data folder and
 * the notices. Reopening the store stands for a new start of the program, so damage done before a
 * reopen is met without the earlier key in memory, while damage without one is met by a running
 * program. What cannot be read loads as absent and is kept under a stamped name.
 */
#include "core/store/encrypted_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

#include "core/store/fernet.h"
#include "support/test_app.h"

namespace reelnest::store {
namespace {

const Json INDEX = Json::parse(R"({"tt0111161": {"path": "/films/رستگاری", "mode": "dub"}})");

// A constant suffix can match only while the test app's clock stands at this one second, which is
// also why files set aside in one test compete for the same name.
constexpr const char* STAMP = ".unreadable-20260314-150926";

class EncryptedStore : public ::testing::Test {
 protected:
  std::filesystem::path key_file() const { return app_.app_data_dir() / ".key"; }
  std::filesystem::path document() const { return app_.app_data_dir() / "imdb_index.json"; }
  // The stamp follows the whole name, extension included: imdb_index.json becomes
  // imdb_index.json.unreadable-20260314-150926.
  std::filesystem::path aside(const std::string& name) const {
    return app_.app_data_dir() / (name + STAMP);
  }
  // GoogleTest builds a new fixture for each test, so no key, document or notice carries over from
  // one test to the next.
  test::TestApp app_;
};

TEST_F(EncryptedStore, FirstSaveCreatesAKeyAndAnAsciiDocumentThatReadsBack) {
  save_encrypted_file(app_.context(), "imdb_index.json", INDEX);
  const std::string key = test::read_text(key_file());
  // A Fernet key is 32 bytes; base64 turns them into 11 groups of 4 characters, the last one
  // padded with a single '='.
  EXPECT_EQ(key.size(), 44u);
  EXPECT_EQ(key.back(), '=');
  EXPECT_TRUE(FernetKey::from_base64(key));

  const std::string token = test::read_text(document());
  // Rejects spaces and line ends as well as non-ASCII. Where char is signed, a byte from 0x80 up
  // is negative and fails the first test; where it is unsigned, the second catches it.
  EXPECT_TRUE(std::all_of(token.begin(), token.end(),
                          [](char c) { return c > ' ' && static_cast<unsigned char>(c) < 0x80; }));
  EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), INDEX);
  // The payload is ASCII JSON with spaced separators, Persian as \u escapes.
  EXPECT_EQ(fernet_decrypt(*FernetKey::from_base64(key), token),
            R"({"tt0111161": {"path": "/films/\u0631\u0633\u062a\u06af\u0627\u0631\u06cc", )"
            R"("mode": "dub"}})");
}

TEST_F(EncryptedStore, TheKeyIsMadeAtStartAndAMissingDocumentIsAbsent) {
  // Nothing has been saved yet, so the key can only come from the start of the app.
  const std::string key = test::read_text(key_file());
  EXPECT_TRUE(FernetKey::from_base64(key));
  EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), std::nullopt);
  EXPECT_EQ(get_encryption_key(app_.context()), key);
  app_.reopen_store();
  EXPECT_EQ(test::read_text(key_file()), key) << "a second start keeps the key";
}

TEST_F(EncryptedStore, AKeyFileLostOrSpoiledDuringARunIsWrittenBackFromMemory) {
  save_encrypted_file(app_.context(), "imdb_index.json", INDEX);
  const std::string key = test::read_text(key_file());
  const struct {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      {"deleted", [this] { std::filesystem::remove(key_file()); }},
      {"overwritten", [this] { test::write_text(key_file(), "not a key"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.damage();
    EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), INDEX);
    // Saving under another name leaves imdb_index.json as first encrypted, so the load in the
    // second round still proves that the original key is in use.
    save_encrypted_file(app_.context(), "update_info.json", INDEX);
    EXPECT_EQ(test::read_text(key_file()), key);
    EXPECT_TRUE(std::filesystem::exists(document()));
  }
  // The deleted file left nothing to set aside, so the plain stamped name is free for the
  // overwritten one.
  EXPECT_EQ(test::read_text(aside(".key")), "not a key");
}

TEST_F(EncryptedStore, ADocumentUnderAKeyLostBeforeTheStartIsSetAsideNotOverwritten) {
  save_encrypted_file(app_.context(), "imdb_index.json", INDEX);
  const std::string token = test::read_text(document());
  // The key must go before the reopen: a store still running would write it back from memory, as
  // the test above shows.
  std::filesystem::remove(key_file());
  app_.reopen_store();
  EXPECT_TRUE(std::filesystem::exists(key_file())) << "the next start makes a key";
  EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(document()));
  EXPECT_EQ(test::read_text(aside("imdb_index.json")), token);
  EXPECT_EQ(app_.take_notices(),
            std::vector<std::string>{"فایل imdb_index.json خوانا نبود و با نام imdb_index.json" +
                                     std::string(STAMP) + " کنار گذاشته شد."});
  // Position 23 means that exactly the time stamp stands before the level, and that the message
  // follows it at once.
  EXPECT_EQ(app_.log_lines().back().find(" - WARNING - فایل imdb_index.json خوانا نبود"), 23u);
  save_encrypted_file(app_.context(), "imdb_index.json", INDEX);
  EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), INDEX);
}

TEST_F(EncryptedStore, ChangedOrTruncatedDocumentsAreAbsent) {
  save_encrypted_file(app_.context(), "imdb_index.json", INDEX);
  const std::string token = test::read_text(document());
  std::string changed = token;
  // The swap always changes the character yet stays within the base64 alphabet. Character 30 falls
  // in bytes 22 and 23 of the token, inside the IV (bytes 9 to 24), which the signature covers.
  changed[30] = changed[30] == 'x' ? 'y' : 'x';
  // The empty string makes a file that exists but holds nothing; it counts as unreadable, not as
  // missing, and so is set aside with a notice too.
  const std::string contents[] = {changed, token.substr(0, token.size() / 2), std::string()};
  for (const std::string& content : contents) {
    test::write_text(document(), content);
    EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), std::nullopt);
  }
  // Set aside within the same second, each under its own name: the first under the plain one,
  // the others with a number after it.
  EXPECT_EQ(test::read_text(aside("imdb_index.json")), contents[0]);
  // Directory order is unspecified, so the contents are compared without order; a multiset would
  // still show a file set aside twice.
  std::multiset<std::string> numbered;
  const std::regex numbered_name(std::string("imdb_index\\.json") + STAMP + "-[0-9]{9}");
  for (const auto& entry : std::filesystem::directory_iterator(app_.app_data_dir())) {
    if (std::regex_match(entry.path().filename().string(), numbered_name)) {
      numbered.insert(test::read_text(entry.path()));
    }
  }
  EXPECT_EQ(numbered, (std::multiset<std::string>{contents[1], contents[2]}));
  EXPECT_EQ(app_.take_notices().size(), 3u);
  save_encrypted_file(app_.context(), "imdb_index.json", INDEX);
  EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), INDEX);
}

TEST_F(EncryptedStore, AKeyWithWhiteSpaceAroundItIsTheSameKey) {
  save_encrypted_file(app_.context(), "imdb_index.json", INDEX);
  const std::string key = test::read_text(key_file());
  // Only white space at the ends is forgiven; a space inside the key makes it invalid, as a later
  // test shows.
  for (const std::string& edited : {key + "\n", key + "\r\n", "  " + key + "\t\n\n"}) {
    test::write_text(key_file(), edited);
    EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), INDEX);
    EXPECT_EQ(test::read_text(key_file()), edited) << "a good key file is left as it is";
  }
  EXPECT_TRUE(app_.take_notices().empty());
}

// The notice of a key file that holds no valid key, naming the documents set aside (if any).
std::string invalid_key_text(const std::string& names) {
  const std::string new_key =
      "کلید رمزگذاری (.key) معتبر نیست "
      "و کلید تازه‌ای ساخته می‌شود";
  if (names.empty()) {
    return new_key + ".";
  }
  return new_key +
         "؛ این داده‌ها که با کلید پیشین "
         "رمزگذاری شده‌اند "
         "کنار گذاشته می‌شوند: " +
         names + ".";
}

TEST_F(EncryptedStore, AnInvalidKeyIsSetAsideWithItsIndexAndANewKeyIsMade) {
  const std::string notice = invalid_key_text("فهرست تکراری‌ها");
  save_encrypted_file(app_.context(), "imdb_index.json", INDEX);
  const std::string good_key = test::read_text(key_file());
  const std::string inner_space = good_key.substr(0, 20) + " " + good_key.substr(20);
  // In turn: too short; the right length of 44 but with characters outside the alphabet; empty;
  // and a good key split by a space.
  for (const std::string& bad_key :
       {std::string("short="), std::string(43, '!') + "=", std::string(), inner_space}) {
    SCOPED_TRACE(bad_key);
    // A new app for each key, so that the stamped names are free again in every round.
    test::TestApp app;
    const auto key_file = app.app_data_dir() / ".key";
    save_encrypted_file(app.context(), "imdb_index.json", INDEX);
    const std::string token = test::read_text(app.app_data_dir() / "imdb_index.json");
    test::write_text(key_file, bad_key);
    app.reopen_store();  // found at the next start

    // This read must come before the checks below, since a document is set aside only when it is
    // read.
    EXPECT_EQ(load_encrypted_file(app.context(), "imdb_index.json"), std::nullopt);

    EXPECT_EQ(test::read_text(app.app_data_dir() / (".key" + std::string(STAMP))), bad_key);
    EXPECT_EQ(test::read_text(app.app_data_dir() / ("imdb_index.json" + std::string(STAMP))),
              token);
    EXPECT_TRUE(FernetKey::from_base64(test::read_text(key_file)));
    const auto notices = app.take_notices();
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0], notice);
    const auto errors = app.log_lines();
    // The line's place in the log is left open, and matching its end skips the time stamp.
    EXPECT_TRUE(std::ranges::any_of(
        errors, [&](const std::string& line) { return line.ends_with(" - ERROR - " + notice); }));
    save_encrypted_file(app.context(), "imdb_index.json", INDEX);
    EXPECT_EQ(load_encrypted_file(app.context(), "imdb_index.json"), INDEX);
  }
}

// Every encrypted document there when the bad key is found no longer decrypts: the notice
// names each one, and each is set aside when it is read.
TEST_F(EncryptedStore, TheInvalidKeyNoticeNamesEveryDocumentThatIsSetAside) {
  struct Case {
    std::vector<std::string> documents;
    std::string names;
  };
  // The expected names are joined in the order the documents are listed here; with no documents
  // the notice ends without a list.
  const Case cases[] = {
      {{}, ""},
      {{"update_info.json"}, "اطلاع آپدیت"},
      {{"imdb_index.json", "telegram_bot.json", "telegram_posts.json", "update_info.json"},
       "فهرست تکراری‌ها، توکن ربات تلگرام، "
       "فهرست ارسالهای تلگرام، اطلاع آپدیت"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    test::TestApp app;
    for (const std::string& document : c.documents) {
      save_encrypted_file(app.context(), document, INDEX);
    }
    test::write_text(app.app_data_dir() / ".key", "short=");
    app.reopen_store();
    get_encryption_key(app.context());
    // Taken before the loads below, which add notices of their own as they set documents aside.
    const auto notices = app.take_notices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices[0], invalid_key_text(c.names));
    for (const std::string& document : c.documents) {
      EXPECT_EQ(load_encrypted_file(app.context(), document), std::nullopt) << document;
      EXPECT_TRUE(std::filesystem::exists(app.app_data_dir() / (document + STAMP))) << document;
    }
  }
}

TEST_F(EncryptedStore, APayloadThatIsNotJsonIsAbsent) {
  const auto key = FernetKey::from_base64(get_encryption_key(app_.context()));
  // Encrypted under the current key, so decryption succeeds and only the parsing can fail.
  test::write_text(document(), fernet_encrypt(*key, "{not json", 0));
  EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), std::nullopt);
  EXPECT_EQ(decrypt_data(app_.context(), fernet_encrypt(*key, "[1, 2]", 0)), Json::array({1, 2}));
}

TEST_F(EncryptedStore, AnUnusableDirectoryFailsSavesAndReadsAsAbsent) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows removes no folder the program holds files open in (the log, the lock)";
#endif
  std::filesystem::remove_all(app_.app_data_dir());
  // With a plain file in the folder's place, nothing can be created or opened beneath it.
  test::write_text(app_.app_data_dir(), "a file where the folder should be");
  // The key lookup fails here although a deleted key file alone is restored from memory, because
  // there is no folder to write it to.
  EXPECT_ANY_THROW(get_encryption_key(app_.context()));
  EXPECT_ANY_THROW(save_encrypted_file(app_.context(), "imdb_index.json", INDEX));
  EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), std::nullopt);
}

}  // namespace
}  // namespace reelnest::store
