#include "core/batch/duplicate_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/base/constants.h"
#include "core/base/utf8_path.h"
#include "core/batch/title_markers.h"
#include "core/store/atomic_file.h"
#include "core/store/data_store.h"
#include "core/store/encrypted_store.h"
#include "core/store/fernet.h"
#include "support/test_app.h"

namespace reelnest::batch {
namespace {

namespace fs = std::filesystem;
using store::Json;

class DuplicateIndexTest : public ::testing::Test {
 protected:
  const base::Context& context() const { return app_.context(); }
  fs::path index_file() const { return app_.app_data_dir() / base::IMDB_INDEX_FILE; }
  fs::path journal_file() const { return app_.app_data_dir() / "imdb_index.journal"; }
  void store(const Json& index) {
    store::save_encrypted_file(context(), base::IMDB_INDEX_FILE, index);
  }
  // The index's text as it is written at the end of a run, byte for byte.
  std::string stored_text() const {
    context().store->fold_journals();
    const auto key = store::FernetKey::from_base64(store::get_encryption_key(context()));
    return store::fernet_decrypt(key.value(), store::read_whole_file(index_file())).value();
  }
  fs::path title_folder(const std::string& name, const char* mode) const {
    const fs::path folder = app_.root() / "films" / base::path_from_utf8(name);
    fs::create_directories(folder);
    write_title_markers(folder, "tt1", mode);
    return folder;
  }
  test::TestApp app_;
};

const Json& earlier_index() {
  static const Json index = Json::parse(
      R"json({"tt9": ["/old/bare"], "tt1": [{"path": "/films/A", "mode": null}, "/films/B"]})json");
  return index;
}

// The run's index writes the same document that storing each change on its own wrote.
TEST_F(DuplicateIndexTest, StoresWhatTheOneShotUpdatesStore) {
  const fs::path found = title_folder("Found", "dub");
  struct Step {
    const char* code;
    const char* path;
    std::optional<std::string> mode;
  };
  const Step steps[] = {{"tt1", "/films/A", "sub"},
                        {"tt1", "/films/C", std::nullopt},
                        {"tt2", "/فیلم‌ها/تلقین", "dub"},
                        {"tt1", "/films/A", ""},
                        {"tt9", "/old/bare", "dub"},
                        {"tt3", "/films/D", std::nullopt}};

  store(earlier_index());
  Json one_shot_index = load_imdb_index(context());
  std::vector<ImdbIndexEntry> items = get_imdb_items(one_shot_index, "tt1");
  add_found_folder_to_index(context(), one_shot_index, "tt1", items, found);
  for (const Step& step : steps) {
    add_imdb_to_index(context(), step.code, step.path, step.mode);
  }
  const std::string one_shot = stored_text();

  store(earlier_index());
  DuplicateIndex index(context());
  std::vector<ImdbIndexEntry> run_items = index.items("tt1");
  EXPECT_TRUE(index.add_found_folder("tt1", run_items, found));
  EXPECT_FALSE(index.add_found_folder("tt1", run_items, found));
  EXPECT_EQ(run_items, items);
  for (const Step& step : steps) {
    index.add_built_folder(step.code, step.path, step.mode);
  }
  EXPECT_EQ(stored_text(), one_shot);
  EXPECT_EQ(index.items("tt1"), get_imdb_items(load_imdb_index(context()), "tt1"));
}

std::size_t journal_lines(const fs::path& journal) {
  const std::string text = fs::exists(journal) ? test::read_text(journal) : "";
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// During the run a change is one line of the journal, and the index file stays as it was until
// the run's end writes it once; a change that changes nothing stores nothing.
TEST_F(DuplicateIndexTest, ChangesGoToTheJournalAndTheIndexIsWrittenAtTheEnd) {
  store(earlier_index());
  const std::string token = test::read_text(index_file());
  {
    DuplicateIndex index(context());
    index.add_built_folder("tt5", "/films/E", "sub");
    EXPECT_EQ(journal_lines(journal_file()), 1u);
    index.add_built_folder("tt5", "/films/E", std::nullopt);  // already listed
    index.add_built_folder("tt5", "/films/E", "");
    EXPECT_EQ(journal_lines(journal_file()), 1u);
    index.add_built_folder("tt5", "/films/E", "dub");
    EXPECT_EQ(journal_lines(journal_file()), 2u);
    EXPECT_EQ(test::read_text(index_file()), token);

    // A program started now sees the run's folders through the journal.
    app_.reopen_store();
    EXPECT_EQ(get_imdb_items(load_imdb_index(context()), "tt5"),
              (std::vector<ImdbIndexEntry>{{"/films/E", "dub"}}));
  }
  EXPECT_FALSE(fs::exists(journal_file()));
  Json expected = earlier_index();
  expected["tt5"] = Json::parse(R"([{"path": "/films/E", "mode": "dub"}])");
  const auto key = store::FernetKey::from_base64(store::get_encryption_key(context()));
  EXPECT_EQ(Json::parse(store::fernet_decrypt(key.value(), test::read_text(index_file())).value()),
            expected);
}

// Another running instance stores its titles between two of this run's: both survive, and its
// titles count as duplicates for this run too.
TEST_F(DuplicateIndexTest, KeepsWhatAnotherInstanceStoredMeanwhile) {
  store(earlier_index());
  DuplicateIndex index(context());
  index.add_built_folder("tt5", "/films/E", "sub");
  add_imdb_to_index(context(), "tt6", "/other/F", "dub");
  EXPECT_EQ(index.items("tt6"), (std::vector<ImdbIndexEntry>{{"/other/F", "dub"}}));

  // An older program, which knows no journal, writes the whole index from its own earlier copy.
  test::write_text(index_file(), context().store->token_of(store::to_json_text(
                                     earlier_index(), store::JsonLayout::ascii_line)));
  index.add_built_folder("tt7", "/films/G", "dub");
  const Json stored = load_imdb_index(context());
  EXPECT_EQ(get_imdb_items(stored, "tt5"), (std::vector<ImdbIndexEntry>{{"/films/E", "sub"}}));
  EXPECT_EQ(get_imdb_items(stored, "tt6"), (std::vector<ImdbIndexEntry>{{"/other/F", "dub"}}));
  EXPECT_EQ(get_imdb_items(stored, "tt7"), (std::vector<ImdbIndexEntry>{{"/films/G", "dub"}}));
  EXPECT_EQ(stored.size(), earlier_index().size() + 3);
}

TEST_F(DuplicateIndexTest, AFailedWriteIsMadeAgainWithTheNextChange) {
  store(earlier_index());
  DuplicateIndex index(context());
  EXPECT_TRUE(index.items("tt5").empty());
  // The journal cannot be written while a folder stands in its place.
  fs::create_directory(journal_file());
  EXPECT_FALSE(index.add_built_folder("tt5", "/films/E", "sub"));  // reported in the log only
  EXPECT_TRUE(index.items("tt5").empty());
  fs::remove(journal_file());
  EXPECT_TRUE(index.add_built_folder("tt6", "/films/F", "dub"));
  const Json stored = load_imdb_index(context());
  EXPECT_EQ(get_imdb_items(stored, "tt5"), (std::vector<ImdbIndexEntry>{{"/films/E", "sub"}}));
  EXPECT_EQ(get_imdb_items(stored, "tt6"), (std::vector<ImdbIndexEntry>{{"/films/F", "dub"}}));
}

}  // namespace
}  // namespace reelnest::batch
