/*
 * Checks how a poster becomes a folder icon and how that icon is attached to a folder. Small byte
 * readers walk the ICO directory, so a written file can be judged both as stored bytes and as
 * decoded pictures. The fixture puts a one-colour poster in the app's root; the icon tests read
 * the finished ICO back from disk, while the title test compares rasters in memory. Last,
 * set_folder_icon runs on folders with a good, an absent and a broken icon, to see which files
 * each leaves and what is logged.
 */
#include "core/imaging/folder_icon.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/imaging/folder_shell_settings.h"
#include "core/imaging/ico_file.h"
#include "core/imaging/image_codec.h"
#include "core/store/atomic_file.h"
#include "support/imaging_test_support.h"
#include "support/test_app.h"

namespace reelnest::imaging {
namespace {

// Little-endian, so the bytes 00 01 give 256. Going through unsigned char keeps a byte above 0x7F
// from being sign-extended into the upper bits. The caller must keep at + 1 inside the string.
unsigned le16(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) |
         (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8);
}
// The low half comes first: 00 00 01 00 gives 65536.
std::size_t le32(const std::string& bytes, std::size_t at) {
  return le16(bytes, at) | (static_cast<std::size_t>(le16(bytes, at + 2)) << 16);
}

// The stored images of an ICO file, in directory order.
std::vector<std::string> icon_images_bytes(const std::string& ico) {
  std::vector<std::string> images;
  for (std::size_t i = 0; i < le16(ico, 4); ++i) {
    // Six bytes of header come before the 16-byte entries, so the second entry starts at 22.
    // Within an entry the image's length is at +8 and its offset from the start of the file at
    // +12.
    const std::size_t entry = 6 + 16 * i;
    images.push_back(ico.substr(le32(ico, entry + 12), le32(ico, entry + 8)));
  }
  return images;
}

// The images of an ICO file, decoded, in directory order.
std::vector<Raster> icon_images(const std::string& ico) {
  // Reserved word 0, then type 1 for an icon. These are EXPECTs because gtest's ASSERT macros need
  // a function returning void.
  EXPECT_EQ(le16(ico, 0), 0u);
  EXPECT_EQ(le16(ico, 2), 1u);
  std::vector<Raster> images;
  for (std::size_t i = 0; i < le16(ico, 4); ++i) {
    const std::size_t entry = 6 + 16 * i;
    // Bits per pixel, as the directory declares them.
    EXPECT_EQ(le16(ico, entry + 6), 32u);
    images.push_back(decode_image(ico.substr(le32(ico, entry + 12), le32(ico, entry + 8))));
  }
  return images;
}

// Each test gets a fresh fixture. app_ must stay declared before assets_, since members are
// initialised in declaration order and assets_ is built from app_.root().
class FolderIcon : public ::testing::Test {
 protected:
  FolderIcon() : assets_(test_support::test_assets(app_.root(), false)) {
    poster_ = app_.root() / "poster.jpg";
    store::write_file_atomically(poster_, test_support::solid_jpeg(532, 782, {20, 90, 200}));
  }
  test::TestApp app_;
  PosterAssets assets_;
  std::filesystem::path poster_;
};

TEST_F(FolderIcon, WritesSevenImagesWithTheFolderShapeAndTheModeCorner) {
  struct Case {
    std::string_view mode;
    std::optional<Rgb> corner;
  };
  for (const Case& c : {Case{"dub", Rgb{255, 204, 0}}, Case{"sub", Rgb{220, 40, 40}},
                        Case{"other", std::nullopt}}) {
    SCOPED_TRACE(c.mode);
    const auto icon = app_.root() / "foldericon.ico";
    ASSERT_TRUE(create_folder_icon_from_poster(app_.context(), assets_, poster_, icon,
                                               app_.root() / "folder_mask.png",
                                               "The Godfather Part II Extended", c.mode));
    const auto images = icon_images(store::read_whole_file(icon));
    // Ends the test here on a wrong count, because images[6] is read below.
    ASSERT_EQ(images.size(), 7u);
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    for (std::size_t i = 0; i < 7; ++i) {
      EXPECT_EQ(images[i].width, sizes[i]);
      EXPECT_EQ(images[i].height, sizes[i]);
      EXPECT_EQ(images[i].bands, 4);
    }
    const Raster& large = images[6];
    if (c.mode == "dub") {
      test_support::keep_for_viewing(large, "folder_icon_256");
    }
    EXPECT_EQ(large.rgba(250, 5).a, 0);      // right of the tab: transparent
    EXPECT_EQ(large.rgba(250, 250).a, 0);    // the body's rounded corner
    EXPECT_EQ(large.rgba(128, 200).a, 255);  // the poster inside the body
    // The same pixel is transparent for "other", so the corner colour is laid outside the folder's
    // shape and must bring its own full alpha.
    if (c.corner) {
      EXPECT_EQ(large.rgb(3, 3), *c.corner);
      EXPECT_EQ(large.rgba(3, 3).a, 255);
    } else {
      EXPECT_EQ(large.rgba(3, 3).a, 0);
    }
  }
  EXPECT_TRUE(std::filesystem::exists(app_.root() / "folder_mask.png"));
}

TEST_F(FolderIcon, TheTitleShowsItsFirst18CharactersCentredOnTheTab) {
  const Raster mask = draw_folder_mask();
  const Raster poster = read_image_file(poster_);
  const Raster plain = folder_icon_image(assets_, poster, mask, std::nullopt, "");
  // 23 letters, of which the 18 up to R should be drawn.
  const Raster longer = folder_icon_image(assets_, poster, mask, "ABCDEFGHIJKLMNOPQRSTUVW", "");
  const Raster cut = folder_icon_image(assets_, poster, mask, "ABCDEFGHIJKLMNOPQR", "");
  EXPECT_EQ(longer.pixels, cut.pixels);
  // Without this, a title that was never drawn would pass the comparison above.
  EXPECT_NE(plain.pixels, cut.pixels);
  // A short title is centred on the tab (x 32 to 252): its ink is balanced around 142.
  const Raster one = folder_icon_image(assets_, poster, mask, "HH", "");
  // Starting values for a search that finds nothing: they would give a middle of 200, well outside
  // 138 to 146, so a missing title fails too.
  int left = 400;
  int right = 0;
  for (int y = 16; y < 60; ++y) {
    for (int x = 0; x < 400; ++x) {
      // Only fully white, opaque pixels count as ink; the poster is blue, and softened letter
      // edges are left out.
      if (one.rgba(x, y) == Rgba{255, 255, 255, 255}) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  EXPECT_NEAR((left + right) / 2.0, 142, 4);
}

TEST_F(FolderIcon, AnExistingMaskIsUsedAtItsOwnSize) {
  const auto mask = app_.root() / "square_mask.png";
  store::write_file_atomically(mask, encode_png(test_support::solid(100, 100, Rgb{255, 255, 255})));
  const auto icon = app_.root() / "i.ico";
  ASSERT_TRUE(create_folder_icon_from_poster(app_.context(), assets_, poster_, icon, mask));
  const auto images = icon_images(store::read_whole_file(icon));
  // With the drawn mask this same pixel has alpha 0, so full alpha shows that the file's mask was
  // used.
  EXPECT_EQ(images[6].rgba(250, 5).a, 255);  // the square mask keeps the whole corner
}

TEST_F(FolderIcon, AnUnwritableMaskPlaceIsDrawnInMemoryAndABadPosterFails) {
  const auto icon = app_.root() / "i.ico";
  // The folder "missing" is never created, so the mask cannot be saved there, yet the icon must
  // still be made.
  ASSERT_TRUE(create_folder_icon_from_poster(app_.context(), assets_, poster_, icon,
                                             app_.root() / "missing" / "folder_mask.png"));
  EXPECT_TRUE(std::filesystem::exists(icon));
  EXPECT_EQ(app_.log_lines().size(), 1u);  // the warning about the mask

  // Long enough to be a file with content, but no picture format.
  test::write_text(poster_, std::string(2048, 'x'));
  EXPECT_FALSE(create_folder_icon_from_poster(app_.context(), assets_, poster_, icon,
                                              app_.root() / "folder_mask.png"));
  EXPECT_TRUE(app_.log_messages().back().starts_with("خطا در ساخت آیکون پوشه: "));
}

TEST_F(FolderIcon, SetFolderIconWritesDesktopIniAndDolphinsDirectoryFileByteForByte) {
  const auto folder = app_.root() / "Film";
  std::filesystem::create_directories(folder);
  Raster image = test_support::solid(256, 256, Rgba{30, 60, 90, 255});
  // One half-transparent pixel at x 200, y 10, to follow through the ICO into the PNG.
  fill_span(image, 10, 200, 200, {250, 5, 5, 128});
  const std::string ico = encode_ico(image);
  store::write_file_atomically(folder / "foldericon.ico", ico);
  ASSERT_TRUE(set_folder_icon(app_.context(), folder));
  // GNOME-style file managers get the 256-pixel image as a PNG of its own, a hidden file.
  const std::string png = test::read_text(folder / ".foldericon.png");
  // Compares stored bytes, not pixels: the PNG must be exactly the last image of the directory.
  EXPECT_EQ(png, icon_images_bytes(ico).back());
  const Raster shown = decode_image(png);
  ASSERT_EQ(shown.width, 256);
  // Red stays 250 beside alpha 128; colour multiplied by its alpha would read about 125.
  EXPECT_EQ(shown.rgba(200, 10).r, 250);
  EXPECT_EQ(shown.rgba(200, 10).a, 128);
  // desktop.ini has CRLF line ends, .directory below plain LF.
  EXPECT_EQ(test::read_text(folder / "desktop.ini"),
            "[.ShellClassInfo]\r\nIconResource=foldericon.ico,0\r\nConfirmFileOp=0\r\n");
  // "./" makes Dolphin read a file beside .directory instead of a theme icon name.
  EXPECT_EQ(test::read_text(folder / ".directory"), "[Desktop Entry]\nIcon=./foldericon.ico\n");
  // Nothing reaches the log: without a metadata store the GIO step is skipped with a DEBUG line.
  EXPECT_TRUE(app_.log_lines().empty());

  const auto bare = app_.root() / "Bare";
  std::filesystem::create_directories(bare);
  // No foldericon.ico was put in this folder.
  EXPECT_FALSE(set_folder_icon(app_.context(), bare));
  EXPECT_TRUE(std::filesystem::exists(bare / "desktop.ini"));  // done before the failure
  EXPECT_FALSE(std::filesystem::exists(bare / ".directory"));  // never points at no icon
  EXPECT_TRUE(app_.log_messages().back().starts_with("خطا در تنظیم آیکون پوشه: "));

  // An icon file that is no icon gives no PNG, and .directory is not pointed at it.
  const auto broken = app_.root() / "Broken";
  std::filesystem::create_directories(broken);
  test::write_text(broken / "foldericon.ico", "icon");
  // The icon file exists here, so its presence alone must not count as success: its content has to
  // be read before .directory is written.
  EXPECT_FALSE(set_folder_icon(app_.context(), broken));
  EXPECT_FALSE(std::filesystem::exists(broken / ".foldericon.png"));
  EXPECT_FALSE(std::filesystem::exists(broken / ".directory"));
  EXPECT_NE(app_.log_messages().back().find("not an ICO file"), std::string::npos);
}

}  // namespace
}  // namespace reelnest::imaging
