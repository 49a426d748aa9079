#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/imaging/image_codec.h"
#include "core/imaging/image_file.h"
#include "core/imaging/png_encoder.h"
#include "core/store/atomic_file.h"
#include "support/fake_http_server.h"
#include "support/imaging_test_support.h"
#include "support/test_app.h"

namespace reelnest::imaging {
namespace {

using test_support::solid;
using test_support::varied;

TEST(ImageFiles, PngKeepsEveryPixelAndChannelLayout) {
  // A 1x1 image, a pattern, and runs of one value (as in an icon's transparent corners), each
  // deflated both ways.
  Raster runs(300, 40, 4, 0);
  std::fill(runs.pixels.begin() + 12000, runs.pixels.begin() + 20000, std::uint8_t{200});
  for (const PngDeflate deflate : {PngDeflate::searched, PngDeflate::quick}) {
    for (int bands = 1; bands <= 4; ++bands) {
      for (const Raster& image : {varied(19, 7, bands), varied(1, 1, bands)}) {
        const Raster back = decode_image(png_bytes(image, deflate));
        EXPECT_EQ(back.bands, bands);
        EXPECT_EQ(back.width, image.width);
        EXPECT_EQ(back.pixels, image.pixels) << bands << " channels";
      }
    }
    EXPECT_EQ(decode_image(png_bytes(runs, deflate)).pixels, runs.pixels);
  }
}

TEST(ImageFiles, JpegRoundTripsColourAndGrey) {
  const Raster colour = decode_image(encode_jpeg(solid(33, 17, Rgb{200, 40, 90}), 85));
  ASSERT_EQ(colour.bands, 3);
  const Rgb c = colour.rgb(16, 8);
  EXPECT_NEAR(c.r, 200, 3);
  EXPECT_NEAR(c.g, 40, 3);
  EXPECT_NEAR(c.b, 90, 3);
  // A grey image becomes an RGB JPEG; four channels lose their alpha.
  EXPECT_EQ(decode_image(encode_jpeg(Raster(8, 8, 1, 60), 85)).bands, 3);
  EXPECT_NEAR(decode_image(encode_jpeg(solid(8, 8, Rgba{10, 20, 30, 0}), 95)).rgb(4, 4).b, 30, 3);
}

TEST(ImageFiles, BrokenOrOversizedJpegsAreDecodeErrors) {
  const std::string jpeg = encode_jpeg(solid(16, 16, Rgb{1, 2, 3}), 85);
  EXPECT_THROW(decode_image(jpeg.substr(0, 40)), ImageDecodeError);
  // Declare 60000 x 60000 in the frame header: refused before any pixel is read.
  std::string huge = jpeg;
  const std::size_t frame = huge.find("\xFF\xC0", 2);
  ASSERT_NE(frame, std::string::npos);
  for (const std::size_t at : {frame + 5, frame + 7}) {
    huge[at] = '\xEA';
    huge[at + 1] = '\x60';
  }
  EXPECT_THROW(decode_image(huge), ImageDecodeError);
}

std::string decode_error_of(std::string_view bytes) {
  try {
    decode_image(bytes);
  } catch (const ImageDecodeError& error) {
    return error.what();
  }
  ADD_FAILURE() << "decoded";
  return {};
}

TEST(ImageFiles, CutOffPicturesAreDecodeErrorsThatCarryOnlyTheirOwnMessage) {
  const std::string jpeg = encode_jpeg(varied(300, 300, 3), 85);
  EXPECT_EQ(decode_error_of(jpeg.substr(0, jpeg.size() * 6 / 10)), "image file is truncated");
  // A PNG whose chunks are whole but whose picture data is broken reaches the PNG reader.
  std::string png = encode_png(varied(64, 64, 3));
  const std::size_t data = png.find("IDAT") + 4;
  std::fill(png.begin() + static_cast<std::ptrdiff_t>(data) + 2,
            png.begin() + static_cast<std::ptrdiff_t>(data) + 200, '\xff');
  const std::string cut_png = decode_error_of(png);
  EXPECT_FALSE(cut_png.empty());
  EXPECT_EQ(decode_error_of(png.substr(0, png.size() / 2)), "image file is truncated");
  // The next failure's text is its own, not the PNG reader's earlier message again.
  const std::string garbage = decode_error_of(std::string(2000, 'z'));
  EXPECT_EQ(garbage.find(cut_png.substr(cut_png.find(':') + 1)), std::string::npos)
      << cut_png << " / " << garbage;
}

// A chunk whose length runs past the end is refused before the PNG reader sets memory aside
// for it; bytes after the end chunk are no such chunk.
TEST(ImageFiles, APngChunkLongerThanTheFileIsRefusedAsTruncated) {
  const std::string lying = store::read_whole_file(std::filesystem::path(REELNEST_FIXTURES_DIR) /
                                                   "imaging" / "oversized_chunk.png");
  EXPECT_EQ(decode_error_of(lying), "image file is truncated");
  const std::string png = encode_png(varied(8, 8, 3));
  EXPECT_EQ(decode_image(png + std::string(9, '\xff')).pixels, varied(8, 8, 3).pixels);
  std::string long_first = png;
  long_first[8] = '\x7f';  // the header chunk's length
  EXPECT_EQ(decode_error_of(long_first), "image file is truncated");
}

TEST(ImageFiles, TheDecodersWarningsGoToTheLogOfTheScopeNeverToStandardError) {
  test::TestApp app;
  // A text chunk after the header whose CRC is wrong: libpng warns and skips it.
  const std::string png = encode_png(varied(4, 4, 3));
  const std::string warned =
      png.substr(0, 33) + std::string("\0\0\0\x0atEXtComment\0hi", 18) + "CRC!" + png.substr(33);
  ::testing::internal::CaptureStderr();
  {
    const ImageLibraryLog scope(app.context().log);
    EXPECT_EQ(decode_image(warned).pixels, varied(4, 4, 3).pixels);
  }
  decode_image(warned);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(app.log_messages(), std::vector<std::string>{"libpng: tEXt: CRC error"});
}

// Common picture formats the program does not offer are refused by their signature.
TEST(ImageFiles, FormatsNothingAsksForAreRefusedBeforeDecoding) {
  for (const char* file : {"imaging/other_format.gif", "imaging/other_format.tif"}) {
    EXPECT_THROW(decode_image(test::fixture_bytes(file)), ImageDecodeError) << file;
  }
  // Bytes that only start like a format the program reads are decode errors as well.
  for (const std::string& fake : {std::string("RIFF\x10\0\0\0WEBPVP8 "),
                                  std::string("\x89PNG\r\n\x1A\n"), std::string("\xFF\xD8\xFF")}) {
    EXPECT_THROW(decode_image(fake + "GIF89a"), ImageDecodeError);
  }
}

TEST(ImageFiles, WritingReplacesTheFileAndLeavesNoTemporaryBehind) {
  test::TestApp app;
  const auto target = app.root() / "poster.jpg";
  store::write_file_atomically(target, "old");
  write_image_file(target, "new bytes");
  EXPECT_EQ(store::read_whole_file(target), "new bytes");
  EXPECT_THROW(write_image_file(app.root() / "missing" / "x.png", "x"), std::exception);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(app.root())) {
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
}

}  // namespace
}  // namespace reelnest::imaging
