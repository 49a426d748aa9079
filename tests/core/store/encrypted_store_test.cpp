#include "core/store/encrypted_store.h"

#include <gtest/gtest.h>

#include "core/store/fernet.h"
#include "support/test_app.h"

namespace reelnest::store {
namespace {

const Json kIndex = Json::parse(R"({"tt0111161": {"path": "/films/رستگاری", "mode": "dub"}})");

class EncryptedStore : public ::testing::Test {
 protected:
  std::filesystem::path key_file() const { return app_.app_data_dir() / ".key"; }
  std::filesystem::path document() const { return app_.app_data_dir() / "imdb_index.json"; }
  test::TestApp app_;
};

TEST_F(EncryptedStore, FirstSaveCreatesAKeyAndAnAsciiDocumentThatReadsBack) {
  save_encrypted_file(app_.context(), "imdb_index.json", kIndex);
  const std::string key = test::read_text(key_file());
  EXPECT_EQ(key.size(), 44u);
  EXPECT_EQ(key.back(), '=');
  EXPECT_TRUE(FernetKey::from_base64(key));

  const std::string token = test::read_text(document());
  EXPECT_TRUE(std::all_of(token.begin(), token.end(),
                          [](char c) { return c > ' ' && static_cast<unsigned char>(c) < 0x80; }));
  EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), kIndex);
  // The payload is ASCII JSON with spaced separators, Persian as \u escapes.
  EXPECT_EQ(fernet_decrypt(*FernetKey::from_base64(key), token),
            R"({"tt0111161": {"path": "/films/\u0631\u0633\u062a\u06af\u0627\u0631\u06cc", )"
            R"("mode": "dub"}})");
}

TEST_F(EncryptedStore, MissingDocumentIsAbsentWithoutCreatingAKey) {
  EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(key_file()));
}

TEST_F(EncryptedStore, ANewKeyMakesOldDocumentsAbsentUntilSavedAgain) {
  save_encrypted_file(app_.context(), "imdb_index.json", kIndex);
  std::filesystem::remove(key_file());
  EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), std::nullopt);
  EXPECT_TRUE(std::filesystem::exists(key_file())) << "reading an existing document makes a key";
  save_encrypted_file(app_.context(), "imdb_index.json", kIndex);
  EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), kIndex);
}

TEST_F(EncryptedStore, ChangedOrTruncatedDocumentsAreAbsent) {
  save_encrypted_file(app_.context(), "imdb_index.json", kIndex);
  const std::string token = test::read_text(document());
  std::string changed = token;
  changed[30] = changed[30] == 'x' ? 'y' : 'x';
  for (const std::string& content : {changed, token.substr(0, token.size() / 2), std::string()}) {
    test::write_text(document(), content);
    EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), std::nullopt);
  }
  save_encrypted_file(app_.context(), "imdb_index.json", kIndex);
  EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), kIndex);
}

TEST_F(EncryptedStore, AnInvalidKeyFileFailsSavesAndReadsAsAbsent) {
  save_encrypted_file(app_.context(), "imdb_index.json", kIndex);
  for (const char* bad_key : {"short=", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!=", ""}) {
    test::write_text(key_file(), bad_key);
    EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), std::nullopt);
    EXPECT_THROW(save_encrypted_file(app_.context(), "imdb_index.json", kIndex),
                 std::runtime_error);
    EXPECT_EQ(test::read_text(key_file()), bad_key) << "the key file is never replaced";
  }
}

TEST_F(EncryptedStore, APayloadThatIsNotJsonIsAbsent) {
  const auto key = FernetKey::from_base64(get_encryption_key(app_.context()));
  test::write_text(document(), fernet_encrypt(*key, "{not json", 0));
  EXPECT_EQ(load_encrypted_file(app_.context(), "imdb_index.json"), std::nullopt);
  EXPECT_EQ(decrypt_data(app_.context(), fernet_encrypt(*key, "[1, 2]", 0)), Json::array({1, 2}));
}

TEST_F(EncryptedStore, AnUnusableDirectoryFailsSavesAndReadsAsAbsent) {
  test::write_text(app_.root() / "blocker", "a file where a folder should be");
  base::Context blocked = app_.context();
  blocked.paths.app_data_dir = app_.root() / "blocker" / ".cinefold";
  EXPECT_ANY_THROW(get_encryption_key(blocked));
  EXPECT_ANY_THROW(save_encrypted_file(blocked, "imdb_index.json", kIndex));
  EXPECT_EQ(load_encrypted_file(blocked, "imdb_index.json"), std::nullopt);
}

}  // namespace
}  // namespace reelnest::store
