/*
 * Ages files and folders by hand, then checks what the leftover sweeps delete and how a title
 * folder gets its name. The two sweeps split the work: the destination sweep takes two leftovers
 * lying directly in the destination, the title sweep two more inside one title, season folder
 * included. Name and age must both fit, so a fresh transfer and an old movie.part survive. The
 * second test asks for the same folder twice and expects a numbered second one.
 */
#include "core/batch/leftover_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "core/batch/title_folder_making.h"
#include "core/batch/title_markers.h"
#include "support/file_time.h"
#include "support/test_app.h"

namespace reelnest::batch {
namespace {

namespace fs = std::filesystem;

// The time is set last, because writing the text would stamp the file with the present again.
void make_file(const fs::path& path, std::chrono::minutes age) {
  fs::create_directories(path.parent_path());
  test::write_text(path, "left over");
  test::set_modification_time(path, fs::file_time_type::clock::now() - age);
}

TEST(LeftoverSweep, WhatACutRunLeftIsRemovedOnceItIsOldAndNothingElse) {
  test::TestApp app;
  const fs::path destination = app.root() / "films";
  const fs::path title = destination / "Inception - تلقین (2010)";
  const fs::path season = title / "Inception Sub S01";
  // The sweeps' age limit has to fall between these two values for the test to hold.
  const std::chrono::minutes old{11};
  const std::chrono::minutes fresh{1};
  const fs::path stale_part = title / ".reelnest-download-0123456789abcdef.part";
  const fs::path growing_part = title / ".reelnest-download-fedcba9876543210.part";
  const fs::path stale_tmp = season / "foldericon.ico.a1b2c3d4e5f6.tmp";
  const fs::path top_tmp = destination / "notes.txt.00112233aabb.tmp";
  const fs::path kept = title / "movie.part";  // a user's file that only looks like one
  for (const auto& [path, age] : {std::pair{stale_part, old},
                                  {growing_part, fresh},
                                  {stale_tmp, old},
                                  {top_tmp, old},
                                  {kept, old}}) {
    make_file(path, age);
  }
  const fs::path cut_folder =
      destination / (std::string(BUILDING_FOLDER_HEAD) + "00aa11bb22cc33dd");
  // The comma expression creates the folder before its path is passed on, so the markers have
  // somewhere to go. Writing them changes the folder's own modification time, which is why it is
  // aged afterwards.
  write_title_markers((fs::create_directories(cut_folder), cut_folder), "tt1375666", "sub");
  test::set_modification_time(cut_folder, fs::file_time_type::clock::now() - old);
  const fs::path new_folder =
      destination / (std::string(BUILDING_FOLDER_HEAD) + "99aa11bb22cc33dd");
  // Shares its name head with the cut folder but keeps the time of its creation.
  fs::create_directories(new_folder);

  EXPECT_EQ(sweep_destination(app.context(), destination), 2);
  EXPECT_EQ(sweep_title_folder(app.context(), title), 2);

  EXPECT_FALSE(fs::exists(stale_part));
  EXPECT_FALSE(fs::exists(stale_tmp));
  EXPECT_FALSE(fs::exists(top_tmp));
  EXPECT_FALSE(fs::exists(cut_folder));
  EXPECT_TRUE(fs::exists(growing_part)) << "a transfer in progress keeps its file";
  EXPECT_TRUE(fs::exists(new_folder)) << "a folder being made now is left alone";
  EXPECT_TRUE(fs::exists(kept));
  const auto messages = app.log_messages();
  // One message for each removal: 2 from the destination and 2 from the title.
  EXPECT_EQ(std::ranges::count_if(messages,
                                  [](const std::string& message) {
                                    return message.starts_with("باقیمانده کار ناتمام پاک شد: ");
                                  }),
            4);
}

TEST(TitleFolderMaking, AFolderGetsItsNameWithItsMarkersAndANameTakenMeanwhileGivesTheNext) {
  test::TestApp app;
  const fs::path wanted = app.root() / "films" / "Inception - تلقین (2010)";
  const fs::path made = make_title_folder(wanted, "tt1375666", "sub");
  EXPECT_EQ(made, wanted);
  EXPECT_EQ(read_marker(made, IMDB_ID_MARKER), "tt1375666");
  EXPECT_EQ(read_mode_from_folder(made), "sub");

  // Another program made a folder of that name after the name was chosen.
  const fs::path second = make_title_folder(wanted, "tt1375666", "dub");
  EXPECT_EQ(second.filename(), fs::path("Inception - تلقین (2010) (2)"));
  EXPECT_EQ(read_mode_from_folder(made), "sub") << "the first folder is untouched";
  EXPECT_EQ(read_mode_from_folder(second), "dub");
  std::size_t entries = 0;
  // Counts the parent's entries, hidden ones included, so a building folder left there would make
  // 3.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(wanted.parent_path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 2u) << "no hidden folder is left behind";
}

}  // namespace
}  // namespace reelnest::batch
