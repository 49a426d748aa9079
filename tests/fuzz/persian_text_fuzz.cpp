// Text drawn on the posters: Persian shaping and reordering, then the glyphs.
#include "core/base/utf8_text.h"
#include "core/imaging/persian_text.h"
#include "core/imaging/poster_assets.h"
#include "core/imaging/poster_font.h"
#include "core/imaging/text_drawing.h"
#include "fuzz_support.h"

using namespace reelnest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const imaging::PosterAssets assets =
      imaging::load_poster_assets(REELNEST_RESOURCES_DIR, "Reelnest");
  static const imaging::PosterFont font(assets, 24);

  // Raw bytes: the preparation itself must make them safe for FriBidi.
  const std::string prepared = imaging::prepare_persian_text(fuzz::text_of(data, size));
  fuzz::require(base::is_valid_utf8(prepared), "prepared text is UTF-8");
  imaging::Raster canvas(160, 48, 3);
  imaging::draw_text(canvas, font, prepared.substr(0, 256), -7, 5, imaging::Rgba{255, 0, 0, 255});
  imaging::draw_neon_text(canvas, font, prepared.substr(0, 64), 150, 40, {1, 2, 3}, {4, 5, 6});
  return 0;
}
