/*
 * Tests the stored index that lists, for each IMDb code, the folders holding that title and the
 * mode of each. A test stores a document through the encrypted store, calls the index functions on
 * it, and reads the result back either raw or through load_imdb_index. Loading turns a top level
 * that is not an object into an empty index, so the raw reading is what shows the exact stored
 * form. The later tests cover adding folders, by path or by a found marker, and starting anew when
 * the old index cannot be read.
 */
#include "core/batch/imdb_index.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/base/constants.h"
#include "core/base/utf8_path.h"
#include "core/batch/title_markers.h"
#include "core/store/encrypted_store.h"
#include "support/test_app.h"

namespace reelnest::batch {
namespace {

namespace fs = std::filesystem;
using store::Json;

// GoogleTest builds a new fixture for each test, so app_ and its store are not carried from one
// test to the next.
class ImdbIndex : public ::testing::Test {
 protected:
  const base::Context& context() const { return app_.context(); }
  fs::path index_file() const { return app_.app_data_dir() / base::IMDB_INDEX_FILE; }
  fs::path key_file() const { return app_.app_data_dir() / ".key"; }
  void store(const char* json) {
    store::save_encrypted_file(context(), base::IMDB_INDEX_FILE, Json::parse(json));
  }
  // Bypasses load_imdb_index, so entries come back as stored; when the store yields no value the
  // result is JSON null, which equals none of the expected documents.
  Json stored() const {
    return store::load_encrypted_file(context(), base::IMDB_INDEX_FILE).value_or(nullptr);
  }
  // Every folder gets the same code, tt1375666; only the mode marker varies.
  fs::path title_folder(const std::string& name, const char* mode) const {
    const fs::path folder = app_.root() / "films" / base::path_from_utf8(name);
    fs::create_directories(folder);
    write_title_markers(folder, "tt1375666", mode);
    return folder;
  }
  test::TestApp app_;
};

TEST_F(ImdbIndex, MissingUnreadableOrNotAnObjectReadsEmpty) {
  EXPECT_EQ(load_imdb_index(context()), Json::object());
  // All of these are valid JSON; an array is not searched for an object inside it, so the second
  // value reads empty too.
  for (const char* value : {"[]", "[{\"tt1\": []}]", "7", "\"tt1\"", "null"}) {
    store(value);
    EXPECT_EQ(load_imdb_index(context()), Json::object()) << value;
  }
  test::write_text(index_file(), "not a token");
  EXPECT_EQ(load_imdb_index(context()), Json::object());
}

TEST_F(ImdbIndex, SavesObjectsOnlyAndPassesStoreFailuresOn) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows removes no folder the program holds files open in (the log, the lock)";
#endif
  // An array is dropped without an error, and no file is created for it.
  save_imdb_index(context(), Json::array({"tt1"}));
  EXPECT_FALSE(fs::exists(index_file()));
  const Json index = Json::parse(R"json({"tt1": [{"path": "/films/A", "mode": "sub"}]})json");
  save_imdb_index(context(), index);
  EXPECT_EQ(load_imdb_index(context()), index);

  // With a plain file where the data folder was, the write must fail, and the caller has to get
  // the exception.
  fs::remove_all(app_.app_data_dir());
  test::write_text(app_.app_data_dir(), "a file where the folder should be");
  EXPECT_ANY_THROW(save_imdb_index(context(), index));
}

TEST_F(ImdbIndex, ItemsOfBothStoredFormsInStoredOrder) {
  // The marker text has a space and a newline around the mode, yet the entry expected below is
  // plain "dub".
  const fs::path bare = title_folder("Inception (bare)", " dub\n");
  Json index = Json::parse(R"json({"tt1375666": [
      {"path": "/films/Inception", "mode": "sub"},
      "BARE",
      {"path": "/films/Inception (3)", "mode": null},
      {"mode": "dub"},
      {"path": 42, "mode": ["sub"]},
      17, null, [["/nested"]], true
    ], "tt2": "/films/not a list", "tt3": {"path": "/films/an object"}})json");
  // Replaces the "BARE" placeholder, since the folder's path is known only at run time.
  index["tt1375666"][1] = base::utf8_of(bare);

  // Nine stored elements give five entries: strings and objects count, while the number, null,
  // nested array and boolean are dropped. An object stays even when its path or mode is not a
  // string; that field is then nullopt.
  const std::vector<ImdbIndexEntry> expected = {
      {"/films/Inception", "sub"},
      {base::utf8_of(bare), "dub"},
      {"/films/Inception (3)", std::nullopt},
      {std::nullopt, "dub"},
      {std::nullopt, std::nullopt},
  };
  EXPECT_EQ(get_imdb_items(index, "tt1375666"), expected);
  test::write_text(bare / ".mode", "sub");  // a bare path's mode is read when asked
  EXPECT_EQ(get_imdb_items(index, "tt1375666")[1].mode, "sub");
  fs::remove(bare / ".mode");
  EXPECT_EQ(get_imdb_items(index, "tt1375666")[1].mode, std::nullopt);

  // A string, an object, and two codes that are absent: without a list there are no items.
  for (const char* code : {"tt2", "tt3", "tt4", ""}) {
    EXPECT_TRUE(get_imdb_items(index, code).empty()) << code;
  }
  EXPECT_TRUE(get_imdb_items(Json::array({index}), "tt1375666").empty());
}

TEST_F(ImdbIndex, AddingAppendsAFolderWithItsMode) {
  add_imdb_to_index(context(), "tt1375666", "/films/Inception", "sub");
  add_imdb_to_index(context(), "tt1375666", "/films/Inception (2)");
  add_imdb_to_index(context(), "tt0468569",
                    base::path_from_utf8("/فیلم‌ها/شوالیه تاریکی"), "dub");
  EXPECT_EQ(stored(), Json::parse(R"json({
      "tt1375666": [{"path": "/films/Inception", "mode": "sub"},
                    {"path": "/films/Inception (2)", "mode": null}],
      "tt0468569": [{"path": "/فیلم‌ها/شوالیه تاریکی", "mode": "dub"}]})json"));
}

TEST_F(ImdbIndex, AddingAListedFolderChangesOnlyItsModeWhenOneIsGiven) {
  // Paths are compared as text and the first match wins: "dub" changes entry 0 only, not its
  // duplicate nor "/films/A/" with the trailing slash.
  store(R"json({"tt1": [{"path": "/films/A", "mode": "sub"}, {"path": "/films/A", "mode": "sub"},
                    {"path": "/films/A/", "mode": "sub"}]})json");
  add_imdb_to_index(context(), "tt1", "/films/A");
  add_imdb_to_index(context(), "tt1", "/films/A", "");
  EXPECT_EQ(stored()["tt1"][0]["mode"], "sub");
  add_imdb_to_index(context(), "tt1", "/films/A", "dub");
  EXPECT_EQ(stored(), Json::parse(R"json({"tt1": [
      {"path": "/films/A", "mode": "dub"}, {"path": "/films/A", "mode": "sub"},
      {"path": "/films/A/", "mode": "sub"}]})json"));
}

TEST_F(ImdbIndex, AddingRewritesItsOwnCodeAsObjectsAndLeavesOtherCodesAsRead) {
  const fs::path bare = title_folder("Inception", "dub");
  Json index = Json::parse(R"json({
      "tt0111161": ["/old/Shawshank", 17, null, [["/nested"]], {"path": "/x", "extra": 1}],
      "tt1375666": ["BARE", 5, {"path": "/films/Inception (2)", "mode": "sub", "extra": true}],
      "tt9": "not a list"})json");
  index["tt1375666"][0] = base::utf8_of(bare);
  save_imdb_index(context(), index);

  add_imdb_to_index(context(), "tt1375666", "/films/Inception (3)", "sub");
  // Only the list of the code being added to is normalised: the bare path becomes an object with
  // its marker's mode, 5 and "extra" disappear, and the new folder goes last. The other codes keep
  // even their malformed elements.
  Json expected = index;
  expected["tt1375666"] = Json::parse(R"json([
      {"path": "BARE", "mode": "dub"},
      {"path": "/films/Inception (2)", "mode": "sub"},
      {"path": "/films/Inception (3)", "mode": "sub"}])json");
  expected["tt1375666"][0]["path"] = base::utf8_of(bare);
  EXPECT_EQ(stored(), expected);
}

TEST_F(ImdbIndex, AnIndexThatCannotBeReadIsKeptAsideAndANewOneStarted) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows removes no folder the program holds files open in (the log, the lock)";
#endif
  const struct {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      // Found at the next start: the key the index was written with is gone.
      {"invalid key", [this] { test::write_text(key_file(), "not a key"); }},
      {"lost key", [this] { fs::remove(key_file()); }},
      {"not an object", [this] { store(R"(["tt1"])"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty data folder, and the store is reopened so that it holds
    // nothing of the previous case.
    fs::remove_all(app_.app_data_dir());
    app_.reopen_store();
    store(R"json({"tt1": [{"path": "/films/A", "mode": "sub"}]})json");
    c.damage();
    app_.reopen_store();
    // Read after the damage, so in the "not an object" case the copy kept aside must match the
    // array's file, not the first index.
    const std::string before = test::read_text(index_file());

    add_imdb_to_index(context(), "tt1", "/films/B", "dub");

    EXPECT_EQ(test::read_text(app_.app_data_dir() /
                              (std::string(base::IMDB_INDEX_FILE) + ".unreadable-20260314-150926")),
              before);
    // "/films/A" is not carried over; the new index starts with the added folder alone.
    EXPECT_EQ(get_imdb_items(load_imdb_index(context()), "tt1"),
              (std::vector<ImdbIndexEntry>{{"/films/B", "dub"}}));
  }
}

TEST_F(ImdbIndex, AFolderFoundByItsMarkerJoinsTheItemsOnce) {
  store(
      R"json({"tt1375666": [{"path": "/elsewhere/Inception", "mode": "sub"}], "tt2": ["/b"]})json");
  const fs::path found = title_folder("Inception - تلقین", "dub");
  Json index = load_imdb_index(context());
  std::vector<ImdbIndexEntry> items = get_imdb_items(index, "tt1375666");

  // One call updates both the caller's items and the stored index, taking the mode from the
  // folder's marker.
  EXPECT_TRUE(add_found_folder_to_index(context(), index, "tt1375666", items, found));
  const std::vector<ImdbIndexEntry> expected = {{"/elsewhere/Inception", "sub"},
                                                {base::utf8_of(found), "dub"}};
  EXPECT_EQ(items, expected);
  EXPECT_EQ(get_imdb_items(stored(), "tt1375666"), expected);
  EXPECT_EQ(stored()["tt2"], Json::array({"/b"}));

  const std::string before = test::read_text(index_file());
  EXPECT_FALSE(add_found_folder_to_index(context(), index, "tt1375666", items, found));
  EXPECT_EQ(items, expected);
  // Fernet encrypts with a fresh random vector each time, so identical bytes show that the file
  // was not written again, not merely that its content is equal.
  EXPECT_EQ(test::read_text(index_file()), before);
}

}  // namespace
}  // namespace reelnest::batch
