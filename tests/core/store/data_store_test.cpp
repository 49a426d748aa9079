#include "core/store/data_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/base/app_paths.h"
#include "core/store/encrypted_store.h"
#include "core/store/fernet.h"
#include "core/store/journal_record.h"
#include "support/test_app.h"

namespace reelnest::store {
namespace {

namespace fs = std::filesystem;

std::string code(int n) {
  return "tt" + std::to_string(1000000 + n);
}

// The same data directory opened as a second program would open it: a store of its own, with
// its own key in memory and its own lock files' holders.
base::Context second_program(const base::Context& context, const fs::path& data_dir) {
  base::Context other = context;
  other.paths = base::AppPaths::inside(data_dir);
  other.store.reset();
  return other;
}

std::set<std::string> codes_in(const Json& history) {
  std::set<std::string> codes;
  for (const Json& entry : history) {
    codes.insert(entry["imdb_code"].get<std::string>());
  }
  return codes;
}

unsigned mode_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

class DataStoreTest : public ::testing::Test {
 protected:
  DataStore& store() { return *app_.context().store; }
  test::TestApp app_;
};

TEST_F(DataStoreTest, ThreadsAndProgramsAddingToTheHistoryAtOnceLoseNoTitle) {
  const base::Context other = second_program(app_.context(), app_.app_data_dir());
  DataStore second(other);
  constexpr int EACH = 30;
  std::latch start(3);
  const auto record = [&](TitleHistory& history, int first) {
    start.arrive_and_wait();
    for (int n = first; n < first + EACH; ++n) {
      history.add("فیلم", "Film", code(n), "2001");
    }
  };
  std::thread a(record, std::ref(store().history()), 0);
  std::thread b(record, std::ref(store().history()), EACH);
  std::thread c(record, std::ref(second.history()), 2 * EACH);
  a.join();
  b.join();
  c.join();

  std::set<std::string> expected;
  for (int n = 0; n < 3 * EACH; ++n) {
    expected.insert(code(n));
  }
  EXPECT_EQ(codes_in(store().history().entries()), expected);
  EXPECT_EQ(codes_in(second.history().entries()), expected);
}

TEST_F(DataStoreTest, TwoProcessesAddingToTheHistoryAndTheIndexLoseNothing) {
  constexpr int EACH = 40;
  std::vector<pid_t> children;
  for (int process = 0; process < 2; ++process) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      DataStore own(second_program(app_.context(), app_.app_data_dir()));
      for (int n = process * EACH; n < (process + 1) * EACH; ++n) {
        own.history().add("فیلم", "Film", code(n));
        own.update(IMDB_INDEX, [&](Json& index) {
          index[code(n)] = Json::array();
          return true;
        });
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(store().history().entries().size(), 2u * EACH);
  EXPECT_EQ(store().read(IMDB_INDEX).size(), 2u * EACH);
}

TEST_F(DataStoreTest, TwoProgramsStartingOnAFreshFolderShareOneKey) {
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const fs::path folder = app_.root() / ("fresh-" + std::to_string(round));
    const base::Context first_context = second_program(app_.context(), folder);
    const base::Context second_context = second_program(app_.context(), folder);
    std::latch start(2);
    const auto start_and_save = [&](const base::Context& context, std::string_view document) {
      start.arrive_and_wait();
      DataStore program(context);
      program.write({document, DocumentForm::encrypted, DocumentShape::object},
                    Json{{"saved_by", document}});
    };
    std::thread a(start_and_save, std::cref(first_context), "a.json");
    std::thread b(start_and_save, std::cref(second_context), "b.json");
    a.join();
    b.join();

    DataStore reader(second_program(app_.context(), folder));
    for (const char* document : {"a.json", "b.json"}) {
      EXPECT_EQ(reader.find({document, DocumentForm::encrypted, DocumentShape::object}),
                (Json{{"saved_by", document}}))
          << document;
    }
  }
  EXPECT_TRUE(app_.take_notices().empty());
}

TEST_F(DataStoreTest, AChangeMadeByAnotherProgramIsSeenAndKept) {
  DataStore second(second_program(app_.context(), app_.app_data_dir()));
  store().history().add("الف", "A", "tt1");
  EXPECT_EQ(codes_in(second.history().entries()), (std::set<std::string>{"tt1"}));

  second.history().add("ب", "B", "tt2");
  store().history().remove("tt1");
  EXPECT_EQ(codes_in(second.history().entries()), (std::set<std::string>{"tt2"}));

  save_encrypted_file(app_.context(), "imdb_index.json", Json{{"tt2", Json::array()}});
  EXPECT_EQ(second.read(IMDB_INDEX), (Json{{"tt2", Json::array()}}));
  second.update(IMDB_INDEX, [](Json& index) {
    index["tt3"] = Json::array();
    return true;
  });
  EXPECT_EQ(store().read(IMDB_INDEX), (Json{{"tt2", Json::array()}, {"tt3", Json::array()}}));
}

TEST_F(DataStoreTest, TheDocumentsAreTheOwnersAlone) {
  EXPECT_EQ(mode_of(app_.app_data_dir()), 0700u) << "made by the program";
  EXPECT_EQ(mode_of(app_.app_data_dir() / ".key"), 0600u);
  save_encrypted_file(app_.context(), "telegram_bot.json", Json{{"telegram_bot_token", "1:x"}});
  store().history().add("الف", "A", "tt1");
  for (const char* name : {"telegram_bot.json", "film_history.journal", "film_history.json.lock"}) {
    EXPECT_EQ(mode_of(app_.app_data_dir() / name), 0600u) << name;
  }
  store().fold_journals();
  for (const char* name : {"film_history.json"}) {
    EXPECT_EQ(mode_of(app_.app_data_dir() / name), 0600u) << name;
  }

  // Files an older version wrote for everyone to read are tightened at the next start; the
  // log and the cache are not documents.
  for (const char* name : {".key", "telegram_posts.json",
                           "imdb_index.json.unreadable-20260101-000000", "cinefold.log"}) {
    const fs::path file = app_.app_data_dir() / name;
    if (!fs::exists(file)) {
      test::write_text(file, "{}");
    }
    fs::permissions(file, fs::perms(0644));
  }
  app_.reopen_store();
  EXPECT_EQ(mode_of(app_.app_data_dir() / ".key"), 0600u);
  EXPECT_EQ(mode_of(app_.app_data_dir() / "telegram_posts.json"), 0600u);
  EXPECT_EQ(mode_of(app_.app_data_dir() / "imdb_index.json.unreadable-20260101-000000"), 0600u);
  EXPECT_EQ(mode_of(app_.app_data_dir() / "cinefold.log"), 0644u);
}

// A document as a version that knows no journal reads it: its file alone.
std::optional<Json> file_alone(const base::Context& context, const DocumentKind& kind) {
  const fs::path path = context.paths.app_data_dir / kind.file_name;
  if (!fs::exists(path)) {
    return std::nullopt;
  }
  std::string text = test::read_text(path);
  if (kind.form == DocumentForm::encrypted) {
    const auto key = FernetKey::from_base64(get_encryption_key(context));
    text = fernet_decrypt(key.value(), text).value();
  }
  return parse_json(text);
}

void list_code(DataStore& store, const std::string& imdb_code) {
  store.amend(IMDB_INDEX, [&](const Json&) {
    return member_record(imdb_code, Json::array({"/films/" + imdb_code}));
  });
}

// A program killed after any change, without its last write, leaves every change in the
// journals; a line a cut left half-written is passed over, and the next change starts a line of
// its own.
TEST_F(DataStoreTest, AProgramKilledAfterAChangeLosesNothing) {
  constexpr int TITLES = 12;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataStore own(second_program(app_.context(), app_.app_data_dir()));
    for (int n = 0; n < TITLES; ++n) {
      own.history().add("فیلم", "Film", code(n));
      list_code(own, code(n));
    }
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  const fs::path journal = app_.app_data_dir() / "imdb_index.journal";
  {
    std::ofstream torn(journal, std::ios::app | std::ios::binary);
    torn << "gAAAAABpartial";
  }
  app_.reopen_store();
  EXPECT_EQ(store().history().entries().size(), std::size_t{TITLES});
  EXPECT_EQ(store().read(IMDB_INDEX).size(), std::size_t{TITLES});
  EXPECT_FALSE(file_alone(app_.context(), IMDB_INDEX)) << "written only by a fold";
  list_code(store(), "tt1");

  DataStore fresh(second_program(app_.context(), app_.app_data_dir()));
  EXPECT_EQ(fresh.read(IMDB_INDEX).size(), std::size_t{TITLES + 1});
  fresh.fold_journals();
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(file_alone(app_.context(), IMDB_INDEX)->size(), std::size_t{TITLES + 1});
  EXPECT_EQ(file_alone(app_.context(), HISTORY)->size(), std::size_t{TITLES});
}

// A window sees the titles a command-line run adds while both run, and each sees the other's
// document after the other folded its journal and went on.
TEST_F(DataStoreTest, AnotherProgramsJournalIsSeenAsItGrowsAndAfterItsFold) {
  DataStore cli(second_program(app_.context(), app_.app_data_dir()));
  EXPECT_TRUE(store().history().entries().empty());
  cli.history().add("الف", "A", "tt1");
  list_code(cli, "tt1");
  EXPECT_EQ(codes_in(store().history().entries()), (std::set<std::string>{"tt1"}));
  list_code(store(), "tt2");
  EXPECT_EQ(cli.read(IMDB_INDEX).size(), 2u);

  cli.fold_journals();
  list_code(cli, "tt3");
  store().history().add("ب", "B", "tt2");
  const Json expected =
      Json::parse(R"({"tt1": ["/films/tt1"], "tt2": ["/films/tt2"], "tt3": ["/films/tt3"]})");
  EXPECT_EQ(store().read(IMDB_INDEX), expected);
  EXPECT_EQ(cli.read(IMDB_INDEX), expected);
  EXPECT_EQ(codes_in(cli.history().entries()), (std::set<std::string>{"tt1", "tt2"}));
}

// A fold cut after the document was written but before its journal was emptied: the journal's
// records, made again on the document that holds them, change nothing. A document written whole
// empties its journal, whose records then are not made on it again.
TEST_F(DataStoreTest, AJournalMadeAgainOnItsFoldedDocumentChangesNothing) {
  for (int n = 0; n < 3; ++n) {
    store().history().add("فیلم", "Film", code(n));
    list_code(store(), code(n));
  }
  store().history().add("فیلم", "Film", code(0));
  const Json history = store().history().entries();
  const Json index = store().read(IMDB_INDEX);
  for (const char* name : {"film_history.journal", "imdb_index.journal"}) {
    fs::copy_file(app_.app_data_dir() / name, app_.root() / name);
  }
  store().fold_journals();
  for (const char* name : {"film_history.journal", "imdb_index.journal"}) {
    fs::copy_file(app_.root() / name, app_.app_data_dir() / name);
  }
  app_.reopen_store();
  EXPECT_EQ(store().history().entries(), history);
  EXPECT_EQ(store().read(IMDB_INDEX), index);

  store().history().clear();
  store().write(IMDB_INDEX, Json::object());
  app_.reopen_store();
  EXPECT_EQ(store().history().entries(), Json::array());
  EXPECT_EQ(store().read(IMDB_INDEX), Json::object());
}

// The index is read member by member and only the members asked for are parsed. Whatever wrote
// it (this program's layout, other spacing, text outside ASCII that only the full parser reads),
// a member reads as the parser reads it, a change of one member is one journal line, and the fold
// writes a document that reads as the old one with the change. Text that is not an object is set
// aside as before.
TEST_F(DataStoreTest, TheIndexIsReadAndFoldedMemberByMemberWhateverWroteIt) {
  const auto key = FernetKey::from_base64(get_encryption_key(app_.context()));
  const fs::path index = app_.app_data_dir() / "imdb_index.json";
  const Json added = Json::array({Json{{"path", "/films/C"}, {"mode", nullptr}}});
  const char* const readable[] = {
      R"({"tt1": ["/a"], "tt2": [{"path": "/b", "mode": "dub"}]})",
      " { \"tt1\" :[ \"/a\" ] ,\n\"tt2\":[{\"path\":\"/b\",\"mode\":\"dub\"}] }\n",
      R"({"tt1": ["/فیلم‌ها/a"], "tt2": [{"path": "/b", "mode": "dub"}], "tt1": ["/a"]})",
  };
  for (const char* text : readable) {
    test::write_text(index, fernet_encrypt(*key, text, 0));
    app_.reopen_store();
    EXPECT_EQ(store().find_member_of(IMDB_INDEX, "tt1"), Json::array({"/a"})) << text;
    EXPECT_EQ(store().find_member_of(IMDB_INDEX, "tt3"), std::nullopt) << text;
    int calls = 0;
    store().amend_member(IMDB_INDEX, "tt3", [&](const std::optional<Json>& member) {
      ++calls;
      EXPECT_EQ(member, std::nullopt);
      return added;
    });
    store().amend_member(IMDB_INDEX, "tt2", [](const std::optional<Json>& member) {
      EXPECT_EQ(member->at(0).at("mode"), "dub");
      return std::nullopt;  // no change, no journal line
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(std::ranges::count(test::read_text(app_.app_data_dir() / "imdb_index.journal"), '\n'),
              1)
        << text;
    Json expected = parse_json(text);
    expected["tt3"] = added;
    store().fold_journals();
    EXPECT_EQ(file_alone(app_.context(), IMDB_INDEX), expected) << text;
    app_.reopen_store();
    EXPECT_EQ(store().read(IMDB_INDEX), expected) << text;
  }

  for (const char* text : {"[1, 2]", "{\"tt1\": [}"}) {
    fs::remove_all(app_.app_data_dir());
    fs::create_directories(app_.app_data_dir());
    test::write_text(index, fernet_encrypt(*key, text, 0));
    app_.reopen_store();
    EXPECT_EQ(store().find_member_of(IMDB_INDEX, "tt1"), std::nullopt) << text;
    EXPECT_FALSE(fs::exists(index)) << text << ": set aside";
  }
}

}  // namespace
}  // namespace reelnest::store
